#pragma once

#include <memory>
#include <string>

#include "platform/graphics/graphic.h"

class TBitmap;

// The compression quality of a JPEG picture that was given none.
inline constexpr int kDefaultJpegQuality = 90;

// A JPEG picture. It keeps the compressed bytes it was loaded with and
// saves them unchanged until a bitmap is assigned or Compress runs; saving
// a picture that has only pixels compresses it first. Loading reads only
// the header: the size, saving and copying the bytes cost no decode, and
// the pixels are decoded when first needed (drawing, assigning to a bitmap,
// Compress).
class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  const char* ClassName() const override { return "TJPEGImage"; }
  bool Empty() const override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // A JPEG picture's size comes from its pixels; these raise EInvalidGraphic.
  void SetWidth(int value) override;
  void SetHeight(int value) override;

  // 1 to 100, 90 when made; others raise EInvalidGraphic.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int value);
  // Compresses the pixels at the current quality, replacing the bytes.
  void Compress();

  // Reads the rest of the stream and its header, so a damaged header or an
  // absurd size fails here; the picture stays as it was on failure. Damaged
  // picture data fails at the first decode, which leaves the pixels undecoded.
  void LoadFromStream(TStream& stream) override;
  // As from a stream; a later decode failure names the file as well.
  void LoadFromFile(const std::string& path) override;
  void SaveToStream(TStream& stream) override;
  // Takes a TJPEGImage or the pixels of a TBitmap.
  void Assign(const TGraphic& source) override;
  void Draw(TCanvas& canvas, const TRect& rect) override;

 protected:
  // Copies the pixels into a TBitmap.
  bool AssignTo(TGraphic& dest) const override;

 private:
  // Takes the stream's bytes after reading their header; `file_name` is
  // named in a later decode failure ("" for a stream).
  void Load(TStream& stream, const std::string& file_name);
  // The pixels, decoded from the bytes on first use (drawing needs them
  // writable, though it changes nothing).
  TBitmap& Pixels() const;

  std::string data_;                         // compressed bytes, empty until compressed
  mutable std::unique_ptr<TBitmap> bitmap_;  // the pixels, none until decoded or assigned
  int width_ = 0;
  int height_ = 0;
  std::string file_name_;  // where data_ was loaded from, for decode failures
  int quality_ = kDefaultJpegQuality;
};
