#include "gallery/run/picture_job.h"

#include <string>

#include "gallery/run/resample.h"
#include "gallery/run/working_picture.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/jpeg_codec.h"

namespace {

// Thrown to leave a preparation whose result nobody waits for any more.
struct TDropped {};

void StopPoint(const std::stop_token& stop) {
  if (stop.stop_requested()) throw TDropped{};
}

TPictureSize ThumbnailSize(const TPictureJob& job, TPictureSize picture) {
  if (job.thumbnail_percent) return RelativeThumbnailSize(picture, *job.thumbnail_percent);
  return job.fixed_thumbnail;
}

// Every JPEG file the job will make of the picture must fit the format, and
// a full-size one must be a picture the program can read again (the PDF
// step does); a picture that cannot is refused before any work. A GIF stays
// a GIF, whose sides are 16-bit numbers already.
void CheckEncodable(const TPictureJob& job, const TWorkingPicture& picture) {
  if (picture.IsGif()) return;
  TPictureSize full{picture.Width(), picture.Height()};
  bool full_encoded = job.full_size_steps && (job.keeps_full_size || job.measures_file_size);
  if (job.full_size_steps && job.limits && (full.height > job.limits->max_height || full.width > job.limits->max_width)) {
    full = ShrinkToLimits(full, job.limits->max_height, job.limits->max_width).size;
    full_encoded = true;  // re-compressed to fit the file size
  }
  const TPictureSize thumbnail = SampledBitmapSize(ThumbnailSize(job, full));
  if ((full_encoded && !JpegCanHold(full.width, full.height)) ||
      (job.writes_thumbnail && !JpegCanHold(thumbnail.width, thumbnail.height)))
    throw EInvalidGraphic(kJpegTooLarge);
  if (full_encoded && !BitmapSizeAllowed(full.width, full.height, 24))
    throw EInvalidGraphic("the picture is too large (" + std::to_string(full.width) + " x " +
                          std::to_string(full.height) + ")");
}

// Keeps what the compression window is to show, for the GUI thread.
TCompressionProgress CompressionRecord(const TPictureJob& job, TPreparedPicture& prepared,
                                       const std::stop_token& stop) {
  TCompressionProgress progress;
  progress.started = [&job, &prepared](TWorkingPicture& picture) {
    // The window shows the picture stretched; a small copy looks the same.
    prepared.compression_preview = ResamplePicture(picture.Pixels(), job.preview_size);
  };
  progress.quality = [&prepared, &stop](int quality) {
    StopPoint(stop);
    prepared.qualities.push_back(quality);
  };
  return progress;
}

}  // namespace

TPreparedPicture::TPreparedPicture() = default;
TPreparedPicture::~TPreparedPicture() = default;
TPreparedPicture::TPreparedPicture(TPreparedPicture&&) noexcept = default;
TPreparedPicture& TPreparedPicture::operator=(TPreparedPicture&&) noexcept = default;

TPreparedPicture PreparePicture(const TPictureJob& job, std::stop_token stop) {
  TPreparedPicture prepared;
  TPreparationStep step = TPreparationStep::psLoad;
  try {
    StopPoint(stop);
    // Metafiles too are loaded by every worker at once: each one's helper
    // has its own bounded memory.
    const auto loaded = std::make_unique<TWorkingPicture>(job.path);
    TWorkingPicture& picture = *loaded;
    prepared.is_gif = picture.IsGif();
    step = TPreparationStep::psFullSize;
    // Every failure from here on names the source picture too.
    NamingPictureFile("prepare", job.path, [&] {
      // Every size below is worked out from the picture's sides.
      if (picture.Width() <= 0 || picture.Height() <= 0)
        throw EInvalidGraphic("the picture has no pixels (" + std::to_string(picture.Width()) + " x " +
                              std::to_string(picture.Height()) + ")");
      CheckEncodable(job, picture);
      StopPoint(stop);
      if (job.full_size_steps) {
        if (job.limits) PrepareFullSize(picture, *job.limits, CompressionRecord(job, prepared, stop));
        prepared.width = picture.Width();
        prepared.height = picture.Height();
        if (job.measures_file_size) prepared.file_size = MeasureFileSize(picture);
      }
      // Made in every mode, before the stamp: thumbnails carry none.
      auto thumbnail = MakeThumbnail(picture, ThumbnailSize(job, {picture.Width(), picture.Height()}));
      if (job.keeps_full_size) {
        StopPoint(stop);
        StampCopyright(picture, job.copyright);
        prepared.full_size = picture.Encoded();
      }
      step = TPreparationStep::psThumbnail;
      if (job.writes_thumbnail) {
        StopPoint(stop);
        prepared.thumbnail = EncodeThumbnail(picture, std::move(thumbnail));
      }
    });
  } catch (const TDropped&) {
    return {};
  } catch (...) {
    prepared.failure = std::current_exception();
    prepared.failed_in = step;
  }
  return prepared;
}
