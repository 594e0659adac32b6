#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gallery/run/run_reporter.h"

class TPdfPageTemplate;
class TPReport;

// The name chosen in the save dialog with ".pdf" appended, unless ".pdf"
// or ".PDF" occurs anywhere in it already.
std::string PdfDocumentFileName(const std::string& chosen);

// What the PDF step reads from the main window and does through it.
struct TPdfDocumentWindow {
  std::vector<std::string> Pictures;  // PdfPictureList: the prepared pictures
  std::vector<std::string> Sources;   // ListBox1: the picture list, for messages
  std::vector<std::string> Comments;  // ListBox2: one caption per picture
  bool Captions = false;              // CheckBox11
  std::string Title;                  // Edit26
  std::string Author;                 // Edit25
  std::string Date;                   // Edit27

  // SaveDialog5: the chosen name, or false when cancelled.
  std::function<bool(std::string& file_name)> RunSaveDialog;
  // ProgressBar5: position and maximum.
  std::function<void(int position, int max)> ShowProgress;
  // Lets pending window messages run.
  std::function<void()> ProcessMessages;
};

// The PDF step of a build run: one page per prepared picture, sized to it,
// with its caption when captions are on. Returns whether the document was
// written. Pages that fail to print are named, each with its reason, in one
// message at the end, and what the report has to say goes the same way, to
// `reporter`; a prepared picture that cannot be loaded raises, and the
// document is discarded unwritten. Without pictures nothing is asked or
// written.
bool WriteGalleryDocument(TPReport& report, TPdfPageTemplate& page_template, const TPdfDocumentWindow& window,
                          TRunReporter& reporter);
