#pragma once

#include <string>
#include <vector>

#include "pdf/pdf_doc.h"
#include "pdf/report_canvas.h"
#include "pdf/report_item.h"
#include "pdf/report_message.h"

namespace pdf_testing {

// An item that notes every rectangle it is printed into.
class RecordingItem : public TPRItem {
 public:
  void Print(TPRCanvas&, const TRect& rect) override { printed.push_back(rect); }
  std::vector<TRect> printed;
};

// Notes the report components' message boxes while it lives.
class MessageRecorder {
 public:
  MessageRecorder() { SetReportMessageHandler([this](const std::string& text) { texts.push_back(text); }); }
  ~MessageRecorder() { SetReportMessageHandler(nullptr); }
  std::vector<std::string> texts;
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
