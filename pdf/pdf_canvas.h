#pragma once

#include <cstdint>
#include <string>

#include "pdf/pdf_canvas_attribute.h"
#include "pdf/pdf_dictionary.h"
#include "pdf/pdf_stream.h"

class TPdfDoc;

// A rectangle in user space (points, y upward: Top is the larger y).
struct TPdfRect {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
};

inline TPdfRect MakeRect(float left, float top, float right, float bottom) { return {left, top, right, bottom}; }

// Writes the content stream of the document's current page and keeps the
// text state. Every number goes out through FormatNumber, every line ends
// in "\n". In measuring mode it keeps state and fonts but writes nothing.
// Text is the program's UTF-8; it is shown and measured in the standard
// fonts' WinAnsi encoding, a character outside it as "?".
class TPdfCanvas {
 public:
  explicit TPdfCanvas(TPdfDoc* owner) : owner_(owner) {}
  TPdfCanvas(const TPdfCanvas&) = delete;
  TPdfCanvas& operator=(const TPdfCanvas&) = delete;

  TPdfStream* Contents() const { return contents_; }
  TPdfCanvasAttribute& State() { return state_; }
  bool Measuring() const { return measuring_; }
  void SetMeasuring(bool measuring) { measuring_ = measuring; }

  TPdfDictionary& GetPage() const;  // raises without a current page
  TPdfDoc& GetDoc() const;
  // Makes the page current with the default text state ("Arial" at 10);
  // the state the old page leaves is kept in it as internal elements.
  void SetPage(TPdfDictionary& page);
  // Leaves the canvas without a page (the document is going).
  void ReleasePage();
  // The third and fourth number of the current page's "MediaBox".
  void SetPageWidth(int value);
  void SetPageHeight(int value);
  float PageHeightOf() const;

  // Appends the bytes to the content stream unless measuring.
  void WriteOp(const std::string& text);

  void PushState();
  void PopState();
  void ApplyMatrix(float a, float b, float c, float d, float e, float f);
  void PathMoveTo(float x, float y);
  void PathLineTo(float x, float y);
  void PathRect(float x, float y, float width, float height);
  void PathClose();
  void PathEnd();
  void PathClip();
  void TextBegin();
  void TextEnd();
  void TextMove(float x, float y);
  void TextShow(const std::string& text);
  // "/F0 10 Tf\n" for the name "/F0" and size 10.
  void TextFont(const std::string& name, float size);
  void PaintXObject(const std::string& name);
  // Red in the lowest byte; a value <= 0 (system colours) counts as black.
  void FillColor(int32_t color);
  void SetCharSpace(float value);
  void SetWordSpace(float value);

  void SelectFont(const std::string& alias, float size);
  // Width in points with the current text state.
  float MeasureWidth(const std::string& text);
  int CharCount(const std::string& text) const;
  // One line of text at the top of the rectangle; alignment 0 left,
  // 1 right, 2 centre. No line breaking.
  void TextInRect(const TPdfRect& rect, const std::string& text, int alignment, bool clipping);
  void DrawXObject(const std::string& name, float x, float y, float width, float height);
  void DrawXObjectEx(const std::string& name, float x, float y, float width, float height, float clip_x,
                     float clip_y, float clip_width, float clip_height);

 private:
  void KeepTextStateInPage();
  void Operator(std::initializer_list<float> operands, const char* op);
  TPdfDictionary* PageResources(const char* kind) const;
  TPdfXObject& XObjectForPage(const std::string& operation, const std::string& name);
  TPdfArray& MediaBox(const char* failure) const;

  TPdfStream* contents_ = nullptr;
  TPdfDictionary* page_ = nullptr;
  TPdfDoc* owner_;
  TPdfCanvasAttribute state_;
  bool measuring_ = false;
};
