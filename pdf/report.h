#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pdf/pdf_doc.h"
#include "pdf/pdf_enums.h"
#include "pdf/report_canvas.h"
#include "platform/core/date_time.h"

class TPRPage;

// One entry of the document's outline.
class TPROutlineEntry {
 public:
  explicit TPROutlineEntry(TPdfOutlineEntry& data) : data_(&data) {}
  TPdfOutlineEntry& Data() const { return *data_; }

 private:
  TPdfOutlineEntry* data_;
};

// The outline root of an open document that uses outlines.
class TPROutlineRoot : public TPROutlineEntry {
 public:
  explicit TPROutlineRoot(TPdfDoc& doc) : TPROutlineEntry(doc.GetOutlineRoot()) {}
};

// Makes one PDF file page by page: StartReport, PrintPage for each page,
// then FinishReport (or DiscardReport). The document settings refuse to
// change while a document is open.
class TPReport {
 public:
  TPReport();
  ~TPReport();
  TPReport(const TPReport&) = delete;
  TPReport& operator=(const TPReport&) = delete;

  // Opens a new document, discarding an open one unwritten.
  void StartReport();
  // Appends a page and prints the layout page onto it.
  void PrintPage(TPRPage& page);
  // Writes the document to FileName and closes it; true when written. A
  // file that cannot be created or written is reported through OnMessage,
  // returns false and keeps the document open; an existing file of that
  // name stays as it was.
  bool FinishReport();
  void DiscardReport();
  bool IsOpen() const { return doc_ != nullptr; }

  const std::string& FileName() const { return file_name_; }
  void SetFileName(const std::string& value) { file_name_ = value; }
  const std::string& Author() const { return author_; }
  void SetAuthor(const std::string& value);
  // Unless set, the moment StartReport begins the document.
  TDateTime CreationDate() const { return creation_date_.value_or(Now()); }
  void SetCreationDate(TDateTime value);
  const std::string& Creator() const { return creator_; }
  void SetCreator(const std::string& value);
  const std::string& Keywords() const { return keywords_; }
  void SetKeywords(const std::string& value);
  TDateTime ModDate() const { return mod_date_; }
  void SetModDate(TDateTime value);
  const std::string& Subject() const { return subject_; }
  void SetSubject(const std::string& value);
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value);
  TPdfPageLayout PageLayout() const { return page_layout_; }
  void SetPageLayout(TPdfPageLayout value);
  TPdfPageMode PageMode() const { return page_mode_; }
  void SetPageMode(TPdfPageMode value);
  TPdfPageMode NonFullScreenPageMode() const { return non_full_screen_page_mode_; }
  void SetNonFullScreenPageMode(TPdfPageMode value);  // pmFullScreen is kept as pmUseNone
  TPdfCompressionMethod CompressionMethod() const { return compression_method_; }
  void SetCompressionMethod(TPdfCompressionMethod value) { compression_method_ = value; }
  bool UseOutlines() const { return use_outlines_; }
  void SetUseOutlines(bool value);
  const TPdfViewerPreferences& ViewerPreference() const { return viewer_preference_; }
  void SetViewerPreference(const TPdfViewerPreferences& value);

  // The open document, for callers that add to it; none when closed.
  TPdfDoc* Doc() const { return doc_.get(); }

  // Texts for the user, for the caller to show: a picture that cannot be
  // printed, a file that cannot be written (FinishReport then gives false).
  std::function<void(const std::string&)> OnMessage;

 private:
  void RefuseWhileOpen(const char* setter) const;
  void PutDocumentInfo(TPdfInfo& info) const;
  void WriteFile();
  void ReportMessage(const std::string& text) const;

  std::string file_name_ = "default.pdf";
  std::string author_;
  std::optional<TDateTime> creation_date_;
  std::string creator_;
  std::string keywords_;
  TDateTime mod_date_ = 0;
  std::string subject_;
  std::string title_;
  TPdfPageLayout page_layout_ = plSinglePage;
  TPdfPageMode page_mode_ = pmUseNone;
  TPdfPageMode non_full_screen_page_mode_ = pmUseNone;
  TPdfCompressionMethod compression_method_ = cmNone;
  bool use_outlines_ = false;
  TPdfViewerPreferences viewer_preference_;

  std::unique_ptr<TPdfDoc> doc_;
  TPRCanvas canvas_;
  std::unique_ptr<TPROutlineRoot> outline_root_;
};
