#pragma once

#include <string>
#include <vector>

#include "gallery/windows/gallery_output.h"

// The gallery document in PDF: every prepared picture is kept in PDFIMAGES
// beside the program, and after the last one the document is laid out,
// written to the file chosen in the save dialog and offered for viewing.
class TPdfOutput : public TGalleryOutput {
 public:
  explicit TPdfOutput(TForm1& form) : form_(form) {}
  void PicturesStart(int count) override;
  void FullSizeSaved(int index, const std::string& path) override;
  void ThumbnailMade(int, const TPreparedPicture&) override {}
  void PicturesEnd(int done) override;
  void EndNotice() override;

 private:
  TForm1& form_;
  std::vector<std::string> PdfPictureList;
  bool written_ = false;
};
