#pragma once

#include <string>

#include "pdf/pdf_canvas_attribute.h"
#include "pdf/pdf_dictionary.h"
#include "pdf/pdf_stream.h"

class TPdfDoc;

// Writes the content stream of the document's current page and keeps the
// text state. In measuring mode it keeps state and fonts but writes nothing.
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

  // Appends the bytes to the content stream unless measuring.
  void WriteOp(const std::string& text);
  // "/F0 10 Tf\n" for the name "/F0" and size 10.
  void TextFont(const std::string& name, float size);
  void SelectFont(const std::string& alias, float size);

 private:
  void KeepTextStateInPage();

  TPdfStream* contents_ = nullptr;
  TPdfDictionary* page_ = nullptr;
  TPdfDoc* owner_;
  TPdfCanvasAttribute state_;
  bool measuring_ = false;
};
