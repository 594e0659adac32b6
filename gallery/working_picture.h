#pragma once

#include <memory>
#include <string>

class TBitmap;
class TGraphic;
class TJPEGImage;

// One list entry while it is prepared. JPEG, bitmap and metafile sources
// become a JPEG picture object (its compression quality travels with it to
// the thumbnail); GIF sources stay GIF.
class TWorkingPicture {
 public:
  // Loads the file by its extension tail. A file of no known kind, or one
  // that cannot be read, raises an exception naming the file.
  explicit TWorkingPicture(const std::string& path);
  ~TWorkingPicture();
  TWorkingPicture(const TWorkingPicture&) = delete;
  TWorkingPicture& operator=(const TWorkingPicture&) = delete;

  bool IsGif() const { return false; }
  int Width() const;
  int Height() const;
  // The JPEG picture object of a non-GIF source.
  TJPEGImage& Jpeg() { return *jpeg_; }

  // The picture's pixels as a new 24-bit bitmap.
  std::unique_ptr<TBitmap> CopyToBitmap() const;
  // Makes `bitmap` the picture; a JPEG picture holds it until it is next compressed.
  void TakeBitmap(const TBitmap& bitmap);
  // The picture's file bytes (JPEG at its current quality).
  std::string Encoded();

 private:
  std::unique_ptr<TJPEGImage> jpeg_;
};
