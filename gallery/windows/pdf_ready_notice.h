#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// The notice that the gallery document in PDF is written.
class TForm20 : public TForm {
 public:
  explicit TForm20(TComponent* owner = nullptr);

  TLabel* Label1;
  TLabel* Label2;
  TImage* Image1;
  TBitBtn* BitBtn1;  // "Anzeigen" (1)
  TBitBtn* BitBtn2;  // "Nicht zeigen" (2)
};

extern TForm20* Form20;
