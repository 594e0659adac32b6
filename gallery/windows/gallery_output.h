#pragma once

#include <memory>
#include <string>

class TForm1;
struct TPreparedPicture;

enum class TOutputMode { omWeb, omMail, omThumbnails, omPdf };

// What a build run makes of the prepared pictures in one output mode. The
// run calls these at its fixed points; each reads the main window's
// controls when it needs them. Everything runs on the GUI thread, picture
// by picture in list order, with the pictures as the workers prepared them.
class TGalleryOutput {
 public:
  virtual ~TGalleryOutput() = default;
  // Before the overwrite question: an empty picture list for the document,
  // the hand-off folder cleared of old pictures.
  virtual void RunStarts() {}
  // The destination exists and no picture is done yet: index page, first
  // page text, head of the mail body.
  virtual void PicturesStart(int count) { (void)count; }
  // Before the picture's full-size preparation: its cell is opened and a
  // full page is written.
  virtual void PictureStarts(int index, const TPreparedPicture& picture) { (void)index, (void)picture; }
  // Whether the cell's text needs the byte count of the full-size picture.
  virtual bool MeasuresFileSize() const { return false; }
  // After the full-size preparation, before the stamp: the cell's text.
  virtual void FullSizePrepared(int index, const TPreparedPicture& picture) { (void)index, (void)picture; }
  // The stamped full-size picture was written to `path`.
  virtual void FullSizeSaved(int index, const std::string& path) { (void)index, (void)path; }
  // The thumbnail is made: write it where this output keeps thumbnails.
  virtual void ThumbnailMade(int index, const TPreparedPicture& picture) = 0;
  // After the last picture (or a cancel): last page, mail body, document.
  virtual void PicturesEnd(int done) { (void)done; }
  // The notice that tells the user what was made.
  virtual void EndNotice() {}
};

// The output of a mode.
std::unique_ptr<TGalleryOutput> MakeGalleryOutput(TOutputMode mode, TForm1& form);
