#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// The destination-folder picker of the web gallery and thumbnails modes.
class TForm2 : public TForm {
 public:
  explicit TForm2(TComponent* owner = nullptr);

  TLabel* Label1;
  TLabel* StaticText1;      // the current folder
  TBitBtn* BitBtn1;          // "Create New Folder"
  TBitBtn* BitBtn2;          // "Ok!"
};

extern TForm2* Form2;
