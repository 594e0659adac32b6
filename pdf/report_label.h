#pragma once

#include <string>

#include "pdf/report_item.h"

class TPdfCanvas;

enum TPRFontName { fnFixedWidth, fnArial, fnTimesRoman };

// The font a label would show on screen; kept so the layout answers what a
// designer would see, though nothing is drawn.
struct TPRScreenFont {
  std::string Name = "Arial";
  int Charset = 0;  // ANSI
  int Size = 9;
  bool Bold = false;
  bool Italic = false;
  TColor Color = clBlack;
};

// The text state of a label: one of the standard fonts, colour and spacing.
class TPRCustomLabel : public TPRItem {
 public:
  const char* ClassName() const override { return "TPRCustomLabel"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }
  bool BColor() const { return b_color_; }
  void SetBColor(bool value) { b_color_ = value; }
  TColor FontColor() const { return font_color_; }
  // Above 0x0FFFFFFF raises EPdfInvalidValue; system colours (negative) pass.
  void SetFontColor(TColor value);
  TPRFontName FontName() const { return font_name_; }
  void SetFontName(TPRFontName value);
  float FontSize() const { return font_size_; }
  void SetFontSize(float value);  // ignores values <= 0
  bool FontBold() const { return font_bold_; }
  void SetFontBold(bool value);
  bool FontItalic() const { return font_italic_; }
  void SetFontItalic(bool value);
  float CharSpace() const { return char_space_; }
  void SetCharSpace(float value) { char_space_ = value; }
  float WordSpace() const { return word_space_; }
  void SetWordSpace(float value);  // ignores negative values
  bool AlignJustified() const { return align_justified_; }
  void SetAlignJustified(bool value) { align_justified_ = value; }
  const TPRScreenFont& ScreenFont() const { return screen_font_; }

  // The registered alias of the standard font for name, bold and italic.
  std::string PdfFontName() const;
  // Font, colour, word spacing and character spacing onto a PDF canvas.
  void ApplyTextState(TPdfCanvas& canvas) const;
  // The caption's width in points, measured on the owner page.
  float GetTextWidth() const;

 private:
  std::string caption_;
  bool b_color_ = false;
  TColor font_color_ = clBlack;
  TPRFontName font_name_ = fnArial;
  float font_size_ = 12;
  bool font_bold_ = false;
  bool font_italic_ = false;
  float char_space_ = 0;
  float word_space_ = 0;
  bool align_justified_ = false;
  TPRScreenFont screen_font_;
};

// One line of text in a standard PDF font.
class TPRLabel : public TPRCustomLabel {
 public:
  const char* ClassName() const override { return "TPRLabel"; }

  const std::string& dbfieldname() const { return db_field_name_; }
  void Setdbfieldname(const std::string& value) { db_field_name_ = value; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool value) { parent_color_ = value; }
  bool Clipping() const { return clipping_; }
  void SetClipping(bool value) { clipping_ = value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value) { alignment_ = value; }

  // An empty caption leaves the canvas untouched.
  void Print(TPRCanvas& canvas, const TRect& rect) override;

 private:
  std::string db_field_name_;
  bool transparent_ = false;
  bool parent_color_ = false;
  bool clipping_ = false;
  TAlignment alignment_ = taLeftJustify;
};
