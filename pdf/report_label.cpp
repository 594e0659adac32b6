/*
 * Label setters keep the PDF text state and the mirrored screen font in step. ApplyTextState
 * pushes font, colour and spacing onto a PDF canvas; GetTextWidth does so on the owner page's
 * measuring document, and Print does so on the output canvas before drawing the caption.
 */
#include "pdf/report_label.h"

#include "pdf/pdf_canvas.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_exceptions.h"
#include "pdf/report_canvas.h"
#include "platform/core/convert.h"

namespace {

struct FontNames {
  const char* screen;
  const char* aliases[4];  // plain, bold, italic, bold and italic
};

// Indexed by TPRFontName, so the rows must follow the enum's order.
const FontNames kFonts[] = {
    {"Courier New", {"FixedWidth", "FixedWidth-Bold", "FixedWidth-Italic", "FixedWidth-BoldItalic"}},
    {"Arial", {"Arial", "Arial-Bold", "Arial-Italic", "Arial-BoldItalic"}},
    {"Times New Roman", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
};

}  // namespace

void TPRCustomLabel::SetFontColor(TColor value) {
  if (value > 0x0FFFFFFF) throw EPdfInvalidValue("the color you selected is not allowed.");
  font_color_ = value;
  screen_font_.Color = value;
}

void TPRCustomLabel::SetFontName(TPRFontName value) {
  font_name_ = value;
  screen_font_.Name = kFonts[value].screen;
  screen_font_.Charset = 0;
}

void TPRCustomLabel::SetFontSize(float value) {
  // An equal or non-positive size leaves both the PDF and the screen size unchanged.
  if (value == font_size_ || value <= 0) return;
  font_size_ = value;
  // Screen size is three quarters of the point size, rounded half to even: 12 gives 9, 10 gives
  // 7.5 and then 8, and 14 gives 10.5 and then 10.
  screen_font_.Size = static_cast<int>(RoundHalfEven(value * 0.75L));
}

void TPRCustomLabel::SetFontBold(bool value) {
  font_bold_ = value;
  screen_font_.Bold = value;
}

void TPRCustomLabel::SetFontItalic(bool value) {
  font_italic_ = value;
  screen_font_.Italic = value;
}

void TPRCustomLabel::SetWordSpace(float value) {
  if (value >= 0) word_space_ = value;
}

std::string TPRCustomLabel::PdfFontName() const {
  // Bold adds 1 and italic 2 to the alias index; Times bold italic gives 3, "Times-BoldItalic".
  return kFonts[font_name_].aliases[(font_bold_ ? 1 : 0) + (font_italic_ ? 2 : 0)];
}

void TPRCustomLabel::ApplyTextState(TPdfCanvas& canvas) const {
  canvas.SelectFont(PdfFontName(), font_size_);
  canvas.FillColor(font_color_);
  canvas.SetWordSpace(word_space_);
  if (!align_justified_) {
    canvas.SetCharSpace(char_space_);
    return;
  }
  // Character spacing is zeroed first so the measurement is the plain width; a justified label
  // ignores its own char_space_.
  canvas.SetCharSpace(0);
  const float width = canvas.MeasureWidth(caption_);
  const int count = canvas.CharCount(caption_);
  // Spreads the spare width over the gaps between characters: width 100, text 80 and 5 characters
  // give 20 / 4 = 5. A wider text or fewer than two characters keeps the spacing at 0.
  const float spacing = count >= 2 ? (static_cast<float>(Width()) - width) / static_cast<float>(count - 1) : 0;
  if (spacing > 0) canvas.SetCharSpace(spacing);
}

float TPRCustomLabel::GetTextWidth() const {
  TPdfCanvas& canvas = MeasuringDoc().GetCanvas();
  // Measures with the same state Print applies, so the widths agree.
  ApplyTextState(canvas);
  return canvas.MeasureWidth(caption_);
}

void TPRLabel::Print(TPRCanvas& canvas, const TRect& rect) {
  if (Caption().empty()) return;
  ApplyTextState(*canvas.PdfCanvas());
  canvas.TextInRect(rect, Caption(), alignment_, clipping_);
}
