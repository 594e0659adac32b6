#pragma once

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"
#include "platform/graphics/picture.h"

// The background picture of web pages.
class TForm6 : public TForm {
 public:
  explicit TForm6(TComponent* owner = nullptr);

  TImage* Image1;  // the chosen picture (empty: no background)
  TLabel* Label1;  // its full path
  TBitBtn* BitBtn1;
  TBitBtn* BitBtn2;
  TBitBtn* BitBtn3;
  TOpenPictureDialog* OpenPictureDialog1;

  void BitBtn1Click(TObject* Sender);  // load
  void BitBtn2Click(TObject* Sender);  // clear
  void BitBtn3Click(TObject* Sender);  // OK

 private:
  // The picture and its path as the dialog opened, put back when it is
  // closed without OK.
  std::string opening_path_;
  TPicture opening_picture_;
};

extern TForm6* Form6;
