#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"

// Edits the HTML head block of the generated pages.
class TForm14 : public TForm {
 public:
  explicit TForm14(TComponent* owner = nullptr);

  TMemo* Memo1;
  TButton* Button1;  // "Speichern": keeps the text
  TButton* Button2;  // "Abbruch"

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
};

extern TForm14* Form14;
