#pragma once

#include <array>
#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/range_controls.h"
#include "platform/forms/static_controls.h"

// Font, sizes and colours of the generated pages. The colour buttons set
// the page colours and show them in the preview; the "hex" buttons only
// try a typed colour on the preview.
class TForm7 : public TForm {
 public:
  explicit TForm7(TComponent* owner = nullptr);

  TLabel* Label3;
  TComboBox* ComboBox1;  // font name; none chosen means "Verdana"
  TLabel* Label2;
  TEdit* Edit1;          // heading size
  TUpDown* UpDown1;
  TLabel* Label1;        // "pt"
  TLabel* Label5;
  TEdit* Edit2;          // picture description size
  TUpDown* UpDown2;
  TLabel* Label6;
  TLabel* Label7;
  TEdit* Edit3;          // text and link size
  TUpDown* UpDown3;
  TLabel* Label8;
  TBitBtn* BitBtn1;      // text colour
  TEdit* Edit4;
  TBitBtn* BitBtn4;
  TLabel* Label4;        // "Background Color"
  TBitBtn* BitBtn2;      // background colour
  TEdit* Edit5;
  TBitBtn* BitBtn5;
  TMemo* Memo1;          // preview
  TColorDialog* ColorDialog1;
  TBitBtn* BitBtn3;

  // The page colours the build run writes (chosen with BitBtn1 and BitBtn2).
  TColor TextColor = clBlack;
  TColor BackgroundColor = clWhite;

  void ComboBox1Change(TObject* Sender);
  void SizeClick(TEdit* size);  // UpDown1Click, UpDown2Click, UpDown3Click
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn5Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  // The font the build run writes: the chosen one, else "Verdana".
  std::string FontInForce() const;
  // The preview, the colour edits and the font box show the font, the
  // heading size and the page colours in force (after a load, and after a
  // language switch).
  void ShowValuesInForce();

 private:
  void BuildFontChoice();
  void BuildSizes();
  void BuildColors();
  // What the dialog opened with, put back when it is closed without OK.
  struct Values {
    int font_index;
    std::string font_text;
    std::array<std::string, 3> sizes;
    TColor text_color, background_color;
  };
  Values ValuesNow() const;
  void PutBack(const Values& values);
  Values opening_values_{};
};

extern TForm7* Form7;
