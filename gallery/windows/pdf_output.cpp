/*
 * Collects the full-size picture paths as the run saves them, then hands them, with the main
 * window's sources, comments, caption switch, title, author and date, to WriteGalleryDocument,
 * which lays out and writes the PDF. The run is expected to call PicturesStart, FullSizeSaved for
 * each picture, PicturesEnd, then EndNotice. EndNotice does nothing unless the document was
 * written.
 */
#include "gallery/windows/pdf_output.h"

#include "gallery/run/pdf_document_step.h"
#include "gallery/run/pdf_page_template.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/open_output.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gallery/windows/run_reporting.h"
#include "platform/core/app_path.h"
#include "platform/core/files.h"
#include "platform/messages/application.h"

// Makes the PDFIMAGES folder beside the program when it is missing.
void TPdfOutput::PicturesStart(int) { ForceDirectories(AppPath() + "PDFIMAGES/"); }

void TPdfOutput::FullSizeSaved(int, const std::string& path) { PdfPictureList.push_back(path); }

void TPdfOutput::PicturesEnd(int) {
  TPdfDocumentWindow window;
  window.Pictures = PdfPictureList;
  window.Sources = form_.ListBox1->Items().Lines();
  window.Comments = form_.ListBox2->Items().Lines();
  window.Captions = form_.CheckBox11->Checked();
  window.Title = form_.Edit26->Text();
  window.Author = form_.Edit25->Text();
  window.Date = form_.Edit27->Text();
  // Gives false when the user cancels the dialog, otherwise true with the chosen name in
  // file_name.
  window.RunSaveDialog = [this](std::string& file_name) {
    if (!form_.SaveDialog5->Execute()) return false;
    file_name = form_.SaveDialog5->FileName;
    return true;
  };
  // The bar's maximum is set on every call, so the document step may change the total while it
  // works.
  window.ShowProgress = [this](int position, int max) {
    form_.ProgressBar5->SetMax(max);
    form_.ProgressBar5->SetPosition(position);
  };
  window.ProcessMessages = [] { Application().ProcessMessages(); };
  TPdfPageTemplate page_template;
  TMessageBoxReporter boxes;
  written_ = WriteGalleryDocument(form_.PReport1, page_template, window, boxes);
}

void TPdfOutput::EndNotice() {
  // Viewing is offered only for a written document, and only when the user answers the notice with
  // mrOk.
  if (!written_ || Form20->ShowModal() != mrOk) return;
  Application().ProcessMessages();
  const std::string file = form_.PReport1.FileName();
  OpenOutputOrSayWhere(file, "Das PDF-Dokument konnte nicht geöffnet werden. Es liegt hier:\n",
                       "The PDF document could not be opened. It is here:\n");
}
