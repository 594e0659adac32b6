/*
 * Drives one PDF report. Setters store document settings while no document is open, and
 * StartReport builds a TPdfDoc from them. PrintPage adds pages and prints the layout through the
 * shared canvas. FinishReport saves and closes the document, or keeps it open on a write error.
 */
#include "pdf/report.h"

#include <string>

#include "pdf/pdf_exceptions.h"
#include "pdf/report_page.h"
#include "platform/core/replacing_file.h"

namespace {

const char kCannotCreate[] =
    "Die Datei kann nicht erstellt werden. Möglicherweise ist sie bereits im Acrobat Reader geöffnet.";

}  // namespace

TPReport::TPReport() {
  // Messages from printing items reach the caller through the report's own OnMessage.
  canvas_.OnMessage = [this](const std::string& text) { ReportMessage(text); };
}

void TPReport::ReportMessage(const std::string& text) const {
  if (OnMessage) OnMessage(text);
}

TPReport::~TPReport() { DiscardReport(); }

void TPReport::RefuseWhileOpen(const char* setter) const {
  if (doc_ != nullptr) throw EPdfInvalidOperation(std::string(setter) + " --invalid operation.");
}

void TPReport::SetAuthor(const std::string& value) {
  RefuseWhileOpen("SetAuthor");
  author_ = value;
}

void TPReport::SetCreationDate(TDateTime value) {
  RefuseWhileOpen("SetCreationDate");
  creation_date_ = value;
}

void TPReport::SetCreator(const std::string& value) {
  RefuseWhileOpen("SetCreator");
  creator_ = value;
}

void TPReport::SetKeywords(const std::string& value) {
  RefuseWhileOpen("SetKeyWords");
  keywords_ = value;
}

void TPReport::SetModDate(TDateTime value) {
  RefuseWhileOpen("SetModDate");
  mod_date_ = value;
}

void TPReport::SetSubject(const std::string& value) {
  RefuseWhileOpen("SetSubject");
  subject_ = value;
}

void TPReport::SetTitle(const std::string& value) {
  RefuseWhileOpen("SetTitle");
  title_ = value;
}

void TPReport::SetPageLayout(TPdfPageLayout value) {
  RefuseWhileOpen("SetPageLayout");
  page_layout_ = value;
}

void TPReport::SetPageMode(TPdfPageMode value) {
  RefuseWhileOpen("SetPageMode");
  page_mode_ = value;
}

void TPReport::SetNonFullScreenPageMode(TPdfPageMode value) {
  RefuseWhileOpen("SetNonFullScreenPageMode");
  // A full-screen value is stored as pmUseNone, which StartReport then leaves unapplied.
  non_full_screen_page_mode_ = value == pmFullScreen ? pmUseNone : value;
}

void TPReport::SetUseOutlines(bool value) {
  RefuseWhileOpen("SetUseOutlines");
  use_outlines_ = value;
}

void TPReport::SetViewerPreference(const TPdfViewerPreferences& value) {
  RefuseWhileOpen("SetViewerPreference");
  viewer_preference_ = value;
}

void TPReport::PutDocumentInfo(TPdfInfo& info) const {
  info.PutAuthor(author_);
  // CreationDate falls back to Now() when unset, so the time is taken here, during StartReport.
  info.PutCreationDate(DateTimeToTm(CreationDate()));
  info.PutCreator(creator_);
  info.PutKeywords(keywords_);
  // An unset ModDate stays 0 and is passed on as it is.
  info.PutModDate(DateTimeToTm(mod_date_));
  info.PutSubject(subject_);
  info.PutTitle(title_);
}

void TPReport::StartReport() {
  DiscardReport();
  auto doc = std::make_unique<TPdfDoc>();
  doc->SetUseOutlines(use_outlines_);
  doc->SetCompressionMethod(compression_method_);
  doc->InitDocument();
  // The outline root is made after InitDocument and refers to the document's own outline entry.
  if (doc->UseOutlines()) outline_root_ = std::make_unique<TPROutlineRoot>(*doc);
  TPdfCatalog& root = doc->GetRoot();
  root.ApplyPageMode(page_mode_);
  root.ApplyPageLayout(page_layout_);
  // The non-full-screen mode and the viewer preferences are written only when set.
  if (non_full_screen_page_mode_ != pmUseNone) root.ApplyNonFullScreenPageMode(non_full_screen_page_mode_);
  if (!viewer_preference_.empty()) root.ApplyViewerPreference(viewer_preference_);
  PutDocumentInfo(doc->GetInfo());
  // doc_ is set last, so setters stay allowed until the document is complete, and a throw leaves
  // no half-built document open.
  doc_ = std::move(doc);
}

void TPReport::PrintPage(TPRPage& page) {
  if (doc_ == nullptr) throw EPdfInvalidOperation("PrintPage --document is null..");
  doc_->AddPage();
  // The canvas is pointed at the document's canvas after each AddPage, before the page prints.
  canvas_.SetPdfCanvas(&doc_->GetCanvas());
  page.Print(canvas_);
}

// A failed write leaves no truncated file and keeps the old one.
void TPReport::WriteFile() {
  ReplaceFile(file_name_, [&](TStream& file) { doc_->SaveToStream(file); });
}

bool TPReport::FinishReport() {
  if (doc_ == nullptr) throw EInvalidOperation("document is null..");
  try {
    WriteFile();
  } catch (const EInOutError& e) {
    ReportMessage(std::string(kCannotCreate) + "\n" + e.Message());
    return false;
  }
  // The canvas and the outline root are cleared before the document, so no pointer into freed
  // objects remains.
  canvas_.SetPdfCanvas(nullptr);
  outline_root_.reset();
  doc_.reset();
  return true;
}

void TPReport::DiscardReport() {
  if (doc_ == nullptr) return;
  canvas_.SetPdfCanvas(nullptr);
  outline_root_.reset();
  doc_.reset();
}
