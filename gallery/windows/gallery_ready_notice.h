#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// The notice at the end of a web gallery or thumbnails run.
class TForm4 : public TForm {
 public:
  explicit TForm4(TComponent* owner = nullptr);

  TLabel* Label1;  // "Complette!"
  TLabel* Label2;  // "Your Can Start Gallery From:"
  TLabel* Label3;  // what was made, set by the build run
  TBitBtn* BitBtn1;  // show (result 1)
  TBitBtn* BitBtn2;  // don't show (result 2)
};

extern TForm4* Form4;
