/*
 * Holds one source picture as a JPEG object: a bitmap file is loaded and assigned to it, a JPEG
 * file is loaded directly, and any other kind raises EInvalidGraphic. Callers read its size, take
 * 24-bit copies to work on, put a worked bitmap back with TakeBitmap and get the file bytes with
 * Encoded.
 */
#include "gallery/working_picture.h"

#include "gallery/field_checks.h"
#include "gallery/picture_kind.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"

TWorkingPicture::TWorkingPicture(const std::string& path) : jpeg_(std::make_unique<TJPEGImage>()) {
  switch (PictureKindOf(path)) {
    case TPictureKind::pkBitmap: {
      TBitmap bitmap;
      bitmap.LoadFromFile(path);
      jpeg_->Assign(bitmap);
      break;
    }
    case TPictureKind::pkJpeg:
      jpeg_->LoadFromFile(path);
      break;
    default:
      throw EInvalidGraphic(UnknownPictureTypeMessage(path));
  }
}

TWorkingPicture::~TWorkingPicture() = default;

int TWorkingPicture::Width() const { return jpeg_->Width(); }
int TWorkingPicture::Height() const { return jpeg_->Height(); }

std::unique_ptr<TBitmap> TWorkingPicture::CopyToBitmap() const {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(*jpeg_);
  // A copy in another depth is converted, so every caller gets three bytes per pixel.
  if (bitmap->BitsPerPixel() != 24) bitmap->SetPixelFormat(pf24bit);
  return bitmap;
}

void TWorkingPicture::TakeBitmap(const TBitmap& bitmap) { jpeg_->Assign(bitmap); }

std::string TWorkingPicture::Encoded() {
  TMemoryStream stream;
  jpeg_->SaveToStream(stream);
  return std::move(stream.Bytes());
}
