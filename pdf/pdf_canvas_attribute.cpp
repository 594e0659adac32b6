/*
 * Checks each text state value against fixed bounds before storing it.
 */
#include "pdf/pdf_canvas_attribute.h"

#include "pdf/pdf_exceptions.h"

void TPdfCanvasAttribute::SetWordSpace(float value) {
  // Only negative values fail; word space has no upper limit.
  if (value < 0) throw EPdfInvalidValue("SetWordSpace --invalid word space");
  word_space_ = value;
}

void TPdfCanvasAttribute::SetCharSpace(float value) {
  // The bounds are inclusive: -30 and 300 are accepted, -30.5 is not.
  if (value < -30 || value > 300) throw EPdfInvalidValue("SetCharSpace --invalid char space");
  char_space_ = value;
}

void TPdfCanvasAttribute::SetFontSize(float value) {
  if (value < 0 || value > 300) throw EPdfInvalidValue("SetFontSize --invalid font size");
  font_size_ = value;
}

void TPdfCanvasAttribute::SetLeading(float value) {
  if (value < 0 || value > 300) throw EPdfInvalidValue("SetLeading --invalid leading");
  leading_ = value;
}

void TPdfCanvasAttribute::SetHorizontalScaling(int value) {
  if (value < 10 || value > 300) throw EPdfInvalidValue("SetHorizontalScaling --invalid horizontal scaling");
  // The check keeps the value between 10 and 300, so the narrowing to uint16_t cannot lose bits.
  horizontal_scaling_ = static_cast<uint16_t>(value);
}
