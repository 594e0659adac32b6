#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"

// Shown beside the main window while the build run goes through the
// pictures; its button cancels the run after the current picture.
class TForm12 : public TForm {
 public:
  explicit TForm12(TComponent* owner = nullptr);

  TBitBtn* BitBtn1;

  void BitBtn1Click(TObject* Sender);
};

extern TForm12* Form12;
