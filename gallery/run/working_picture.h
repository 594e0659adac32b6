#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gallery/run/picture_sizes.h"
#include "gallery/run/transparency_mask.h"

class TBitmap;
class TGIFImage;
class TJPEGImage;

// A bitmap made from a working picture, with the pixels that are transparent
// in it when the picture comes from a transparent GIF.
struct TPictureSample {
  TPictureSample();
  TPictureSample(std::unique_ptr<TBitmap> bitmap, std::optional<TTransparencyMask> transparency = std::nullopt);
  ~TPictureSample();
  TPictureSample(TPictureSample&&) noexcept;
  TPictureSample& operator=(TPictureSample&&) noexcept;
  std::unique_ptr<TBitmap> bitmap;
  std::optional<TTransparencyMask> transparency;
};

// One list entry while it is prepared. JPEG, bitmap and metafile sources
// become a JPEG picture (its compression quality travels with it to the
// thumbnail). The decoded pixels are kept once and read in place; the JPEG
// picture object is made from them only when it is needed. GIF sources stay
// a GIF picture: its first frame gives the pixels, and every bitmap it takes
// becomes its single frame, in the web cube's colours. A file that is not
// changed keeps its own bytes when it loaded whole, without a warning: an
// animation is written as it came, not encoded again frame by frame. A
// transparent source stays transparent exactly where it was: its
// transparent pixels travel with the pixels through every resample, and the
// frame gets a transparent colour entry of its own.
class TWorkingPicture {
 public:
  // Loads the file by its extension tail. A file of no known kind, or one
  // that cannot be read, raises an exception naming the file.
  explicit TWorkingPicture(const std::string& path);
  ~TWorkingPicture();
  TWorkingPicture(const TWorkingPicture&) = delete;
  TWorkingPicture& operator=(const TWorkingPicture&) = delete;

  bool IsGif() const { return gif_ != nullptr; }
  int Width() const;
  int Height() const;
  // The picture's pixels as they stand, and which of them are transparent
  // (for a transparent GIF source).
  const TBitmap& Pixels() const { return *pixels_; }
  const std::optional<TTransparencyMask>& Transparency() const { return transparency_; }
  // The picture resampled for the nominal size (ResamplePicture; a GIF's
  // first frame by ResampleIndices, mapped to the web cube), with its
  // transparency taken at the same positions.
  TPictureSample Resampled(TPictureSize nominal) const;
  // The JPEG picture object, holding the current pixels.
  TJPEGImage& Jpeg();

  // Makes the sample the picture; a JPEG picture holds it until it is next compressed.
  void TakeBitmap(TPictureSample sample);
  // Hands the pixels and their transparency over to be changed in place; the
  // picture has none until TakeBitmap gives them back.
  TPictureSample TakeSample();
  // The picture's file bytes (JPEG at its current quality, or the GIF).
  std::string Encoded();

 private:
  std::unique_ptr<TBitmap> pixels_;
  std::string file_bytes_;  // the file as read (a GIF's also as encoded), while the pixels are its own
  std::unique_ptr<TJPEGImage> jpeg_;
  bool jpeg_current_ = false;  // jpeg_ holds pixels_
  std::unique_ptr<TGIFImage> gif_;
  bool transparent_source_ = false;  // the GIF source had a transparent frame
  std::optional<TTransparencyMask> transparency_;

  // Lets go of what the JPEG picture made of the old pixels (its quality stays).
  void DropJpegPixels();
};
