#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gallery/run/web_pages.h"
#include "gallery/windows/gallery_output.h"

// The web gallery: start.html before the first picture, the gallery pages
// as they fill, one full-view page and a full-size picture per picture
// when thumbnails link to them, and a notice that offers to open start.html.
class TWebOutput : public TGalleryOutput {
 public:
  explicit TWebOutput(TForm1& form) : form_(form) {}
  void PicturesStart(int count) override;
  void PictureStarts(int index, const TPreparedPicture& picture) override;
  bool MeasuresFileSize() const override;
  void FullSizePrepared(int index, const TPreparedPicture& picture) override;
  void ThumbnailMade(int index, const TPreparedPicture& picture) override;
  void PicturesEnd(int done) override;
  void EndNotice() override;

 private:
  std::string Destination() const;
  bool LinksToFullView() const;
  void WritePage(const TFinishedPage& page);

  TForm1& form_;
  int count_ = 0;
  TPageParts parts_;
  std::string target_attribute_;
  std::string web_link_;
  std::optional<TGalleryPages> pages_;
};
