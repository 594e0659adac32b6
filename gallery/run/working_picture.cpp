#include "gallery/run/working_picture.h"

#include <algorithm>

#include "gallery/run/field_checks.h"
#include "gallery/run/picture_kind.h"
#include "gallery/run/resample.h"
#include "gif/colour_reduction.h"
#include "gif/gif_image.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/metafile.h"

TPictureSample::TPictureSample() = default;
TPictureSample::TPictureSample(std::unique_ptr<TBitmap> bitmap, std::optional<TTransparencyMask> transparency)
    : bitmap(std::move(bitmap)), transparency(std::move(transparency)) {}
TPictureSample::~TPictureSample() = default;
TPictureSample::TPictureSample(TPictureSample&&) noexcept = default;
TPictureSample& TPictureSample::operator=(TPictureSample&&) noexcept = default;

namespace {

// Where the first frame, at the screen's size, is transparent: its pixels of
// the transparent index, and the screen it leaves uncovered.
TTransparencyMask FirstFrameTransparency(const TGIFImage& gif) {
  TTransparencyMask mask(gif.Width(), gif.Height(), true);
  const TGIFSubImage& frame = *gif.Images().SubImage(0);
  const int index =
      frame.Transparent() && frame.GraphicControlExtension() ? frame.GraphicControlExtension()->TransparentIndex() : -1;
  const int visible = std::max(0, std::min<int>(frame.Width(), gif.Width() - frame.Left()));
  std::vector<uint8_t> scratch(frame.Width()), transparent(frame.Width());
  for (int y = 0; y < frame.Height() && frame.Top() + y < gif.Height(); ++y) {
    const uint8_t* row = frame.ReadRow(y, scratch.data());
    for (int x = 0; x < visible; ++x) transparent[x] = row[x] == index;
    mask.SetSpan(frame.Left(), frame.Top() + y, transparent.data(), visible);
  }
  return mask;
}

// The frame's pixels that the mask marks get a colour entry of their own.
void MarkTransparent(TGIFImage& gif, const TTransparencyMask& mask) {
  if (gif.Empty()) return;
  gif.Images().SubImage(0)->ImportTransparency([&mask](int y, uint8_t* transparent) { mask.ReadRow(y, transparent); });
}

// Readers take a GIF from its signature to its trailer. The loader also
// takes a prefix before the signature, a lower-case signature and a missing
// trailer without a warning, and reads nothing after the trailer.
bool ReadersTakeItWhole(const std::string& bytes) { return bytes.starts_with("GIF") && bytes.ends_with(';'); }

}  // namespace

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
    case TPictureKind::pkGif: {
      gif_ = std::make_unique<TGIFImage>();
      bool faulty = false;
      gif_->OnGIFWarning = [&faulty](TPersistent*, int, const std::string&) { faulty = true; };
      std::string bytes = gif_->LoadFileBytes(path);
      gif_->OnGIFWarning = nullptr;
      if (!faulty && ReadersTakeItWhole(bytes)) file_bytes_ = std::move(bytes);
      transparent_source_ = gif_->HasTransparentFrame();
      ReadNamingFile(path, [&] { pixels_->Assign(*gif_); });
      if (transparent_source_ && !gif_->Empty()) transparency_ = FirstFrameTransparency(*gif_);
      break;
    }
    case TPictureKind::pkJpeg:
      file_bytes_ = ReadFileBytes(path);
      ReadNamingFile(path, [&] { DecodeJpeg(file_bytes_, *pixels_); });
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
    if (file_bytes_.empty() || gif_) {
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

TPictureSample TWorkingPicture::Resampled(TPictureSize nominal) const {
  TPictureSample sample;
  if (gif_ && pixels_->PixelFormat() == pf8bit) {
    // A GIF's first frame is sampled from its colour indices and takes the
    // web cube through its colour table: the colours a 24-bit copy would get
    // as the GIF picture takes it, at a third of the memory.
    sample.bitmap = ResampleIndices(*pixels_, nominal);
    MapIndicesToWebCube(*sample.bitmap);
  } else {
    sample.bitmap = ResamplePicture(*pixels_, nominal);
  }
  if (transparency_) sample.transparency = ResampleTransparency(*transparency_, nominal);
  return sample;
}

void TWorkingPicture::DropJpegPixels() {
  if (!jpeg_ || !jpeg_current_) return;
  auto fresh = std::make_unique<TJPEGImage>();
  fresh->SetCompressionQuality(jpeg_->CompressionQuality());
  jpeg_ = std::move(fresh);
  jpeg_current_ = false;
}

TPictureSample TWorkingPicture::TakeSample() {
  DropJpegPixels();
  file_bytes_.clear();
  return {std::move(pixels_), std::move(transparency_)};
}

void TWorkingPicture::TakeBitmap(TPictureSample sample) {
  // The old pixels go first: a GIF's frame is made from the new ones.
  DropJpegPixels();
  pixels_ = std::move(sample.bitmap);
  if (gif_) {
    gif_->Assign(*pixels_);
    if (sample.transparency) MarkTransparent(*gif_, *sample.transparency);
    gif_->SetTransparent(transparent_source_);
  }
  transparency_ = std::move(sample.transparency);
  file_bytes_.clear();
  jpeg_current_ = false;
}

std::string TWorkingPicture::Encoded() {
  if (!file_bytes_.empty()) return file_bytes_;
  TMemoryStream stream;
  if (gif_) {
    // Kept while the pixels stay: measuring the file and writing it encode
    // every frame of an animation once.
    gif_->SaveToStream(stream);
    file_bytes_ = std::move(stream.Bytes());
    return file_bytes_;
  }
  // Pixels no JPEG picture holds yet are encoded where they are, at the
  // quality the picture carries: a JPEG picture of them would be a copy.
  if (!jpeg_current_) return EncodeJpeg(*pixels_, jpeg_ ? jpeg_->CompressionQuality() : kDefaultJpegQuality);
  jpeg_->SaveToStream(stream);
  return std::move(stream.Bytes());
}
