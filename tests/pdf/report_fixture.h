#pragma once

#include <string>
#include <vector>

#include "pdf/pdf_doc.h"
#include "pdf/report_canvas.h"
#include "pdf/report_item.h"
#include "tests/platform/forms/answerer_scope.h"

namespace pdf_testing {

// An item that notes every rectangle it is printed into.
class RecordingItem : public TPRItem {
 public:
  void Print(TPRCanvas&, const TRect& rect) override { printed.push_back(rect); }
  std::vector<TRect> printed;
};

// Answers every message box with OK while it lives and keeps the texts.
class MessageRecorder {
 public:
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TModalRequest& request : scope_.requests)
      if (request.kind == TModalKind::mkMessageBox) texts.push_back(request.text);
    return texts;
  }

 private:
  AnswererScope scope_{[](const TModalRequest&) { return Result(IDOK); }};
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
