#pragma once

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// Tells of a newer version and where to get it.
class TForm18 : public TForm {
 public:
  explicit TForm18(TComponent* owner = nullptr);

  TLabel* Label1;
  TMemo* Memo1;
  TBitBtn* BitBtn1;  // "Download hier! / Download now!"
  TBitBtn* BitBtn2;  // "Exit"
  std::string DownloadLink;

  // Opens the download link, but only a web address: the link comes from
  // an unauthenticated reply.
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
};

extern TForm18* Form18;
