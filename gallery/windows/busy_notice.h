#pragma once

#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// "Please wait" while data is written.
class TSchreibeDaten : public TForm {
 public:
  explicit TSchreibeDaten(TComponent* owner = nullptr);

  TLabel* Label1;
};

extern TSchreibeDaten* SchreibeDaten;
