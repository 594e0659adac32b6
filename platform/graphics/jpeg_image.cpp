/*
 * A JPEG picture that holds its compressed bytes (data_) and a decoded bitmap (bitmap_), and keeps
 * whichever it has. Loading reads only the header and defers decoding until Pixels is first asked
 * for. Assigning a bitmap keeps only pixels and clears data_, so SaveToStream compresses on demand
 * at quality_. file_name_ survives from loading so that a later decode failure names the file.
 */
#include "platform/graphics/jpeg_image.h"

#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg_codec.h"

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

bool TJPEGImage::Empty() const { return width_ == 0 || height_ == 0; }

// The size comes from the data and cannot be set.
void TJPEGImage::SetWidth(int) { throw EInvalidGraphic("Cannot change the size of a JPEG image"); }
void TJPEGImage::SetHeight(int) { throw EInvalidGraphic("Cannot change the size of a JPEG image"); }

void TJPEGImage::SetCompressionQuality(int value) {
  if (value < 1 || value > 100)
    throw EInvalidGraphic("JPEG quality " + std::to_string(value) + " is not within 1 to 100");
  quality_ = value;
}

// On a failed decode, `decoded` is dropped and bitmap_ stays empty, so the next call tries to
// decode again. With no data, an empty bitmap is cached.
TBitmap& TJPEGImage::Pixels() const {
  if (!bitmap_) {
    auto decoded = std::make_unique<TBitmap>();
    if (!data_.empty()) {
      if (file_name_.empty())
        DecodeJpeg(data_, *decoded);
      else
        ReadNamingFile(file_name_, [&] { DecodeJpeg(data_, *decoded); });
    }
    bitmap_ = std::move(decoded);
  }
  return *bitmap_;
}

void TJPEGImage::Compress() {
  if (Empty()) throw EInvalidGraphic("An empty JPEG image cannot be compressed");
  // Pixels decodes first if only bytes are held, and the result replaces data_ with a fresh
  // encoding at quality_.
  data_ = EncodeJpeg(Pixels(), quality_);
}

void TJPEGImage::Load(TStream& stream, const std::string& file_name) {
  // Reads from the current position to the end: a stream of 1000 bytes at position 200 gives 800
  // bytes.
  const int64_t size = stream.Size() - stream.Position();
  if (size <= 0) throw EInvalidGraphic("The JPEG data is empty");
  std::string data(static_cast<size_t>(size), '\0');
  stream.ReadBuffer(data.data(), data.size());
  // The header is checked before any member changes, so a damaged header leaves the image as it
  // was.
  const TJpegHeader header = ReadJpegHeader(data);
  data_ = std::move(data);
  bitmap_.reset();
  width_ = header.Width;
  height_ = header.Height;
  // Kept so that a decode failure in Pixels later names this file.
  file_name_ = file_name;
  Changed();
}

void TJPEGImage::LoadFromStream(TStream& stream) { Load(stream, ""); }

void TJPEGImage::LoadFromFile(const std::string& path) {
  TFileStream stream(path, TFileStream::fmOpenRead);
  ReadNamingFile(path, [&] { Load(stream, path); });
}

void TJPEGImage::SaveToStream(TStream& stream) {
  // A picture taken from a bitmap has no bytes yet; Compress stores them in data_ for later saves.
  if (data_.empty()) Compress();
  stream.WriteString(data_);
}

void TJPEGImage::Assign(const TGraphic& source) {
  // Assigning to itself would reset bitmap_ before copying from it.
  if (&source == this) return;
  if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(&source)) {
    data_ = jpeg->data_;
    bitmap_.reset();
    // A decoded source bitmap is copied too, so no second decode is needed.
    if (jpeg->bitmap_) {
      bitmap_ = std::make_unique<TBitmap>();
      bitmap_->Assign(*jpeg->bitmap_);
    }
    width_ = jpeg->width_;
    height_ = jpeg->height_;
    file_name_ = jpeg->file_name_;
    quality_ = jpeg->quality_;
  } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*bitmap);
    copy->SetTransparent(false);
    bitmap_ = std::move(copy);
    width_ = bitmap_->Width();
    height_ = bitmap_->Height();
    // quality_ stays as it was and is used when SaveToStream compresses these pixels.
    data_.clear();
    file_name_.clear();
  } else {
    // Changed is not called on this path.
    TGraphic::Assign(source);
    return;
  }
  Changed();
}

bool TJPEGImage::AssignTo(TGraphic& dest) const {
  auto* bitmap = dynamic_cast<TBitmap*>(&dest);
  if (!bitmap) return false;
  // Pixels decodes if needed, and a decode failure propagates to the caller.
  bitmap->Assign(Pixels());
  return true;
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) {
  // An empty picture draws nothing and decodes nothing.
  if (!Empty()) canvas.StretchDraw(rect, Pixels());
}
