/*
 * Declares the e-mail output that the build run drives through TGalleryOutput's calls. It reads
 * the main window's controls and keeps, per run, the mail body and the folder hold.
 */
#pragma once

#include <optional>

#include "gallery/run/mail_body.h"
#include "gallery/run/mail_handoff.h"
#include "gallery/windows/gallery_output.h"

// The e-mail gallery output of the build run.
class TMailOutput : public TGalleryOutput {
 public:
  explicit TMailOutput(TForm1& form) : form_(form) {}
  void RunStarts() override;
  void PicturesStart(int count) override;
  void ThumbnailMade(int index, const TPreparedPicture& picture) override;
  void PicturesEnd(int done) override;

 private:
  TForm1& form_;
  std::optional<TMailBody> body_;
  std::optional<TMailFolderWriting> writing_;
};
