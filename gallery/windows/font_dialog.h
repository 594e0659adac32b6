#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/range_controls.h"
#include "platform/forms/static_controls.h"

// Font, sizes and colours of the generated pages. The page colours are
// those of the preview Memo1: its colour is the background, its font
// colour the text.
class TForm7 : public TForm {
 public:
  explicit TForm7(TComponent* owner = nullptr);

  TLabel* Label3;
  TComboBox* ComboBox1;  // font name; none chosen means "Verdana"
  TEdit* Edit1;          // heading size
  TUpDown* UpDown1;
  TEdit* Edit2;          // picture description size
  TUpDown* UpDown2;
  TEdit* Edit3;          // text and link size
  TUpDown* UpDown3;
  TBitBtn* BitBtn1;      // text colour
  TEdit* Edit4;
  TBitBtn* BitBtn4;
  TBitBtn* BitBtn2;      // background colour
  TEdit* Edit5;
  TBitBtn* BitBtn5;
  TMemo* Memo1;          // preview
  TColorDialog* ColorDialog1;
  TBitBtn* BitBtn3;
};

extern TForm7* Form7;
