#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// Asks on closing the main window whether to save the gallery project.
class TForm8 : public TForm {
 public:
  explicit TForm8(TComponent* owner = nullptr);

  TLabel* Label1;
  TButton* Button1;  // "Yes" (6)
  TButton* Button2;  // "No" (7)
};

extern TForm8* Form8;
