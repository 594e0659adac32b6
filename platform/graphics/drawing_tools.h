#pragma once

#include <string>

#include "platform/graphics/colors.h"

enum TBrushStyle { bsSolid, bsClear };
// Text alignment in a rectangle, in this order.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// A dotted pen draws solid lines on a canvas; controls that outline show the dots.
enum TPenStyle { psSolid, psClear, psDot };

// Font styles combine as bits: Font().SetStyle(fsBold | fsItalic).
using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

// What a canvas fills with. Setting a colour makes a clear brush solid
// again; clNone makes it clear.
class TBrush {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor value) {
    color_ = value;
    style_ = value == clNone ? bsClear : bsSolid;
  }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle value) { style_ = value; }

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

// What a canvas draws lines with.
class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  int Width() const { return width_; }
  void SetWidth(int value) { width_ = value < 1 ? 1 : value; }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value) { style_ = value; }

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
};

// What a canvas writes text with; Size is in points at 96 pixels per inch.
class TFont {
 public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& value) { name_ = value; }
  int Size() const { return size_; }
  void SetSize(int value) { size_ = value; }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value) { style_ = value; }
  void Assign(const TFont& source) { *this = source; }

 private:
  std::string name_ = "DejaVu Sans";
  int size_ = 8;
  TColor color_ = clBlack;
  TFontStyles style_ = 0;
};
