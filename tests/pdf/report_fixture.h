#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pdf/pdf_doc.h"
#include "pdf/report_canvas.h"
#include "pdf/report_item.h"

namespace pdf_testing {

// An item that notes every rectangle it is printed into.
class RecordingItem : public TPRItem {
 public:
  void Print(TPRCanvas&, const TRect& rect) override { printed.push_back(rect); }
  std::vector<TRect> printed;
};

// Keeps the texts a report or a canvas gives for the user.
class MessageRecorder {
 public:
  std::function<void(const std::string&)> Hook() {
    return [this](const std::string& text) { texts_.push_back(text); };
  }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

// A document with one page whose canvas a TPRCanvas carries; Written()
// is what was added to the page's contents since the last call.
class ReportCanvasHarness {
 public:
  ReportCanvasHarness() {
    doc.InitDocument();
    doc.AddPage();
    canvas.SetPdfCanvas(&doc.GetCanvas());
    Written();
  }
  std::string Written() {
    std::string bytes = doc.GetCanvas().Contents()->Data().Bytes();
    doc.GetCanvas().Contents()->Data().Clear();
    return bytes;
  }

  TPdfDoc doc;
  TPRCanvas canvas;
};

}  // namespace pdf_testing
