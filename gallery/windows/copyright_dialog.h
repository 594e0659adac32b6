#pragma once

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// The copyright note stamped into full-size pictures.
class TForm9 : public TForm {
 public:
  explicit TForm9(TComponent* owner = nullptr);

  TLabel* Label1;
  TMemo* Memo1;
  TEdit* Edit1;  // the note; empty means none
  TBitBtn* BitBtn2;

  void BitBtn2Click(TObject* Sender);

 private:
  std::string opening_note_;  // put back when closed without Ok!
};

extern TForm9* Form9;
