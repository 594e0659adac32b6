#include "gallery/run/working_picture.h"

#include "gallery/run/field_checks.h"
#include "gallery/run/picture_kind.h"
#include "gif/gif_image.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/metafile.h"

TWorkingPicture::TWorkingPicture(const std::string& path) : pixels_(std::make_unique<TBitmap>()) {
  switch (PictureKindOf(path)) {
    case TPictureKind::pkBitmap:
      pixels_->LoadFromFile(path);
      break;
    case TPictureKind::pkMetafile: {
      TMetafile metafile;
      metafile.LoadFromFile(path);
      ReadNamingFile(path, [&] {
        pixels_->SetSize(metafile.Width(), metafile.Height());
        pixels_->Canvas().StretchDraw({0, 0, metafile.Width() - 1, metafile.Height() - 1}, metafile);
      });
      break;
    }
    case TPictureKind::pkGif:
      gif_ = std::make_unique<TGIFImage>();
      gif_->LoadFromFile(path);
      transparent_source_ = gif_->HasTransparentFrame();
      ReadNamingFile(path, [&] { pixels_->Assign(*gif_); });
      break;
    case TPictureKind::pkJpeg:
      file_bytes_ = ReadFileBytes(path);
      try {
        DecodeJpeg(file_bytes_, *pixels_);
      } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic("Cannot read the picture \"" + path + "\": " + e.Message());
      }
      break;
    default:
      throw EInvalidGraphic(UnknownPictureTypeMessage(path));
  }
}

TWorkingPicture::~TWorkingPicture() = default;

int TWorkingPicture::Width() const { return pixels_->Width(); }
int TWorkingPicture::Height() const { return pixels_->Height(); }

TJPEGImage& TWorkingPicture::Jpeg() {
  if (!jpeg_) jpeg_ = std::make_unique<TJPEGImage>();
  if (!jpeg_current_) {
    if (file_bytes_.empty()) {
      jpeg_->Assign(*pixels_);
    } else {
      TMemoryStream stream;
      stream.WriteString(file_bytes_);
      stream.SetPosition(0);
      jpeg_->LoadFromStream(stream);
    }
    jpeg_current_ = true;
  }
  return *jpeg_;
}

void TWorkingPicture::TakeBitmap(std::unique_ptr<TBitmap> bitmap) {
  if (gif_) {
    TBitmap frame;
    frame.Assign(*bitmap);
    if (transparent_source_ && !frame.Empty()) {
      frame.SetTransparentColor(frame.Pixel(0, 0));
      frame.SetTransparent(true);
    }
    gif_->Assign(frame);
    gif_->SetTransparent(transparent_source_);
  }
  pixels_ = std::move(bitmap);
  file_bytes_.clear();
  jpeg_current_ = false;
}

std::string TWorkingPicture::Encoded() {
  if (!file_bytes_.empty()) return file_bytes_;
  TMemoryStream stream;
  if (gif_) {
    gif_->SaveToStream(stream);
    return std::move(stream.Bytes());
  }
  Jpeg().SaveToStream(stream);
  return std::move(stream.Bytes());
}
