#pragma once

#include <string>

#include "gallery/windows/gallery_output.h"

// Thumbnails only: th_<i>.jpg / .gif in the destination folder, and a
// notice at the end that offers to open the folder.
class TThumbnailsOutput : public TGalleryOutput {
 public:
  explicit TThumbnailsOutput(TForm1& form) : form_(form) {}
  void ThumbnailMade(int index, const TPreparedPicture& picture) override;
  void EndNotice() override;

 private:
  TForm1& form_;
};

// Writes a thumbnail into the destination folder (web gallery and thumbnails).
void SaveThumbnailToDestination(TForm1& form, int index, const TPreparedPicture& picture);
