/*
 * Holds the steps that prepare one picture. Each step acts in place on the same TWorkingPicture:
 * shrinking to limits, searching for a JPEG quality that fits a byte budget, measuring the encoded
 * size, sampling a thumbnail, stamping a note and encoding the thumbnail. EncodeThumbnail gives
 * the thumbnail sample to the picture through TakeBitmap before encoding, so it has to run after
 * every step that works on the full-size pixels.
 */
#include "gallery/run/picture_preparation.h"

#include "gallery/run/byte_count_stream.h"
#include "gallery/run/quality_loop.h"
#include "gallery/run/working_picture.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg_image.h"

namespace {

// Re-encodes the same pixels at each quality into a destination that only counts.
class TJpegQualityTarget : public TQualityTarget {
 public:
  explicit TJpegQualityTarget(TJPEGImage& jpeg) : jpeg_(jpeg) {}
  // Each call compresses the same pixels again at the given quality and saves them to a stream
  // that only counts, so only the size comes back.
  int64_t EncodedSize(int quality) override {
    jpeg_.SetCompressionQuality(quality);
    jpeg_.Compress();
    TByteCountStream counter;
    jpeg_.SaveToStream(counter);
    return counter.Count();
  }

 private:
  TJPEGImage& jpeg_;
};

}  // namespace

bool PrepareFullSize(TWorkingPicture& picture, const TPictureLimits& limits,
                     const TCompressionProgress& progress) {
  const TPictureSize size{picture.Width(), picture.Height()};
  // A picture at or within both limits returns false before any progress callback runs.
  if (size.height <= limits.max_height && size.width <= limits.max_width) return false;
  if (progress.started) progress.started(picture);
  const TShrinkResult shrunk = ShrinkToLimits(size, limits.max_height, limits.max_width);
  picture.TakeBitmap(picture.Resampled(shrunk.size));
  // A GIF is only resampled; the quality search runs only for JPEG output.
  if (!picture.IsGif()) {
    TJpegQualityTarget target(picture.Jpeg());
    CompressToFit(target, limits.max_bytes, progress.quality);
  }
  if (progress.finished) progress.finished();
  return true;
}

int64_t MeasureFileSize(TWorkingPicture& picture) {
  if (picture.IsGif()) return static_cast<int64_t>(picture.Encoded().size());
  // If encoding throws, the quality drops to 50 and then to 25. The attempt after 25 is unguarded,
  // so its failure propagates.
  for (int fallback : {50, 25}) {
    try {
      return static_cast<int64_t>(picture.Encoded().size());
    } catch (const Exception&) {
      TJPEGImage& jpeg = picture.Jpeg();
      jpeg.SetCompressionQuality(fallback);
      jpeg.Compress();
    }
  }
  return static_cast<int64_t>(picture.Encoded().size());
}

TPictureSample MakeThumbnail(const TWorkingPicture& picture, TPictureSize nominal) {
  return picture.Resampled(nominal);
}

void StampCopyright(TWorkingPicture& picture, const std::string& note) {
  // An empty note leaves the picture untouched.
  if (note.empty()) return;
  // Drawn into the picture's own pixels: a copy would cost the whole picture again.
  TPictureSample stamped = picture.TakeSample();
  if (stamped.bitmap->BitsPerPixel() != 24) stamped.bitmap->SetPixelFormat(pf24bit);
  TCanvas& canvas = stamped.bitmap->Canvas();
  canvas.Brush().SetColor(clBlack);
  canvas.Font().SetColor(clWhite);
  const std::string text = " " + note + " ";
  canvas.TextOut(1, 1, text);
  // The stamp stays visible on a transparent picture.
  if (stamped.transparency)
    stamped.transparency->MakeOpaque(Rect(1, 1, 1 + canvas.TextWidth(text), 1 + canvas.TextHeight(text)));
  picture.TakeBitmap(std::move(stamped));
}

std::string EncodeThumbnail(TWorkingPicture& picture, TPictureSample thumbnail) {
  picture.TakeBitmap(std::move(thumbnail));
  return picture.Encoded();
}
