#pragma once

#include <memory>
#include <string>

#include "platform/graphics/graphic.h"

class TBitmap;

// A JPEG picture. It keeps the compressed bytes it was loaded with and
// saves them unchanged until a bitmap is assigned or Compress runs; saving
// a picture that has only pixels compresses it first.
class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  const char* ClassName() const override { return "TJPEGImage"; }
  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  // A JPEG picture's size comes from its pixels; these raise EInvalidGraphic.
  void SetWidth(int value) override;
  void SetHeight(int value) override;

  // 1 to 100, 90 when made; others raise EInvalidGraphic.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int value);
  // Compresses the pixels at the current quality, replacing the bytes.
  void Compress();

  // Reads the rest of the stream and decodes it at once, so a damaged file
  // fails here; the picture stays as it was on failure.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // Takes a TJPEGImage or the pixels of a TBitmap.
  void Assign(const TGraphic& source) override;
  void Draw(TCanvas& canvas, const TRect& rect) override;

 protected:
  // Copies the pixels into a TBitmap.
  bool AssignTo(TGraphic& dest) const override;

 private:
  std::string data_;                // compressed bytes, empty until compressed
  std::unique_ptr<TBitmap> bitmap_;  // the pixels, none while empty
  int quality_ = 90;
};
