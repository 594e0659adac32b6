#pragma once

#include <cstdint>

class TPdfFont;

// The text state of a canvas, from which text widths are computed. Setters
// check the range and raise EPdfInvalidValue, leaving the old value.
class TPdfCanvasAttribute {
 public:
  float WordSpace() const { return word_space_; }
  float CharSpace() const { return char_space_; }
  float FontSize() const { return font_size_; }
  TPdfFont* Font() const { return font_; }
  float Leading() const { return leading_; }
  uint16_t HorizontalScaling() const { return horizontal_scaling_; }

  void SetWordSpace(float value);          // >= 0
  void SetCharSpace(float value);          // -30 to 300
  void SetFontSize(float value);           // 0 to 300
  void SetFont(TPdfFont* font) { font_ = font; }
  void SetLeading(float value);            // 0 to 300
  void SetHorizontalScaling(int value);    // 10 to 300 percent

 private:
  float word_space_ = 0;
  float char_space_ = 0;
  float font_size_ = 0;
  TPdfFont* font_ = nullptr;
  float leading_ = 0;
  uint16_t horizontal_scaling_ = 0;
};
