/*
 * Selects fonts, measures text and places single lines on the canvas. SelectFont updates the text
 * state and the page's font resources, and MeasureWidth reads that state. TextInRect measures
 * first, then writes clip, positioning and show operators through the canvas's path and text
 * methods.
 */
#include "pdf/pdf_canvas.h"

#include "pdf/pdf_doc.h"
#include "platform/core/convert.h"
#include "platform/core/text_encoding.h"

// Text selection and metrics of the canvas.

void TPdfCanvas::SelectFont(const std::string& alias, float size) {
  TPdfFont& font = GetDoc().GetFont(alias);
  // Reselecting the same font at the same size writes nothing.
  if (&font == state_.Font() && size == state_.FontSize()) return;
  TPdfDictionary* fonts = PageResources("Font");
  // The font dictionary is added to the page resources by reference, under its PDF name, only
  // once.
  if (fonts != nullptr && fonts->Lookup(font.Name()) == nullptr) fonts->Put(font.Name(), *font.Data());
  if (contents_ != nullptr) TextFont("/" + font.Name(), size);
  state_.SetFont(&font);
  state_.SetFontSize(size);
}

float TPdfCanvas::MeasureWidth(const std::string& text) {
  const std::string bytes = Utf8ToWin1252(text);
  const TPdfFont* font = state_.Font();
  const int length = static_cast<int>(bytes.size());
  float sum = 0;
  for (int i = 1; i <= length; ++i) {
    // CharWidth takes a 1-based position, and widths are in thousandths of the font size; for
    // example, width 500 at size 10 gives 5 points.
    float w = font != nullptr ? static_cast<float>(font->CharWidth(bytes, i) * state_.FontSize() * 0.001) : 0;
    if (state_.HorizontalScaling() != 100) w = static_cast<float>(w * state_.HorizontalScaling() * 0.01);
    // Char space follows only glyphs with positive width; word space follows spaces, except when
    // the space is the last byte.
    float advance = w > 0 ? state_.CharSpace() + w : 0;
    if (bytes[static_cast<size_t>(i - 1)] == ' ' && state_.WordSpace() > 0 && i != length)
      advance += state_.WordSpace();
    sum += advance;
  }
  // The char space after the last character is taken back; an empty string therefore gives minus
  // the char space.
  return sum - state_.CharSpace();
}

int TPdfCanvas::CharCount(const std::string& text) const {
  return static_cast<int>(Utf8ToWin1252(text).size());
}

void TPdfCanvas::TextInRect(const TPdfRect& rect, const std::string& text, int alignment, bool clipping) {
  const double width = MeasureWidth(text);
  const double span = static_cast<double>(rect.Right) - rect.Left;
  double offset = 0;
  if (alignment == 1)
    offset = static_cast<double>(RoundHalfEven(span - width));
  else if (alignment == 2)
    offset = static_cast<double>(RoundHalfEven((span - width) * 0.5));
  if (clipping) {
    PushState();
    PathMoveTo(rect.Left, rect.Top);
    PathLineTo(rect.Left, rect.Bottom);
    PathLineTo(rect.Right, rect.Bottom);
    PathLineTo(rect.Right, rect.Top);
    PathClose();
    PathClip();
    PathEnd();
  }
  TextBegin();
  // The baseline sits 0.85 of the font size below the rectangle's top.
  TextMove(static_cast<float>(rect.Left + offset), static_cast<float>(rect.Top - 0.85 * state_.FontSize()));
  TextShow(text);
  TextEnd();
  if (clipping) PopState();
}
