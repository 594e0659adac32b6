#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// Makes a new folder inside the folder the picker shows and moves there.
// Each opening starts with an empty name that has the focus; Return is OK,
// Escape is Cancel.
class TForm3 : public TForm {
 public:
  explicit TForm3(TComponent* owner = nullptr);

  TLabel* Label1;
  TEdit* Edit1;  // the new folder's name
  TButton* Button1;  // "OK!"
  TButton* Button2;  // "Cancel"

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void FormShow(TObject* Sender);
};

extern TForm3* Form3;
