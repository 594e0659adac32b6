#include "platform/graphics/jpeg_image.h"

#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg_codec.h"

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

bool TJPEGImage::Empty() const { return !bitmap_ || bitmap_->Empty(); }
int TJPEGImage::Width() const { return bitmap_ ? bitmap_->Width() : 0; }
int TJPEGImage::Height() const { return bitmap_ ? bitmap_->Height() : 0; }

void TJPEGImage::SetWidth(int) { throw EInvalidGraphic("Cannot change the size of a JPEG image"); }
void TJPEGImage::SetHeight(int) { throw EInvalidGraphic("Cannot change the size of a JPEG image"); }

void TJPEGImage::SetCompressionQuality(int value) {
  if (value < 1 || value > 100)
    throw EInvalidGraphic("JPEG quality " + std::to_string(value) + " is not within 1 to 100");
  quality_ = value;
}

void TJPEGImage::Compress() {
  if (Empty()) throw EInvalidGraphic("An empty JPEG image cannot be compressed");
  data_ = EncodeJpeg(*bitmap_, quality_);
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  const int64_t size = stream.Size() - stream.Position();
  if (size <= 0) throw EInvalidGraphic("The JPEG data is empty");
  std::string data(static_cast<size_t>(size), '\0');
  stream.ReadBuffer(data.data(), data.size());
  auto bitmap = std::make_unique<TBitmap>();
  DecodeJpeg(data, *bitmap);
  data_ = std::move(data);
  bitmap_ = std::move(bitmap);
  Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) {
  if (data_.empty()) Compress();
  stream.WriteString(data_);
}

void TJPEGImage::Assign(const TGraphic& source) {
  if (&source == this) return;
  if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(&source)) {
    data_ = jpeg->data_;
    bitmap_.reset();
    if (jpeg->bitmap_) {
      bitmap_ = std::make_unique<TBitmap>();
      bitmap_->Assign(*jpeg->bitmap_);
    }
    quality_ = jpeg->quality_;
  } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*bitmap);
    copy->SetTransparent(false);
    bitmap_ = std::move(copy);
    data_.clear();
  } else {
    TGraphic::Assign(source);
    return;
  }
  Changed();
}

bool TJPEGImage::AssignTo(TGraphic& dest) const {
  auto* bitmap = dynamic_cast<TBitmap*>(&dest);
  if (!bitmap) return false;
  if (bitmap_) {
    bitmap->Assign(*bitmap_);
  } else {
    TBitmap empty;
    bitmap->Assign(empty);
  }
  return true;
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) {
  if (!Empty()) canvas.StretchDraw(rect, *bitmap_);
}
