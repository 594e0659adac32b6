#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// Asks before a gallery in the chosen folder is overwritten.
class TForm13 : public TForm {
 public:
  explicit TForm13(TComponent* owner = nullptr);

  TLabel* Label1;
  TBitBtn* BitBtn1;  // "Yes" (6)
  TBitBtn* BitBtn2;  // "No" (7)
};

extern TForm13* Form13;
