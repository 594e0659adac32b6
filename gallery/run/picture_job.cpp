#include "gallery/run/picture_job.h"

#include <mutex>

#include "gallery/run/picture_kind.h"
#include "gallery/run/resample.h"
#include "gallery/run/working_picture.h"
#include "platform/graphics/bitmap.h"

namespace {

// Thrown to leave a preparation whose result nobody waits for any more.
struct TDropped {};

void StopPoint(const std::stop_token& stop) {
  if (stop.stop_requested()) throw TDropped{};
}

// The metafile renderers are outside libraries that do not promise to be
// safe on several threads at once: one metafile is read at a time.
std::mutex metafile_turn;

std::unique_ptr<TWorkingPicture> LoadPicture(const std::string& path) {
  std::unique_lock<std::mutex> turn(metafile_turn, std::defer_lock);
  if (PictureKindOf(path) == TPictureKind::pkMetafile) turn.lock();
  return std::make_unique<TWorkingPicture>(path);
}

TPictureSize ThumbnailSize(const TPictureJob& job, const TWorkingPicture& picture) {
  if (job.thumbnail_percent)
    return RelativeThumbnailSize({picture.Width(), picture.Height()}, *job.thumbnail_percent);
  return job.fixed_thumbnail;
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
    const auto loaded = LoadPicture(job.path);
    TWorkingPicture& picture = *loaded;
    prepared.is_gif = picture.IsGif();
    step = TPreparationStep::psFullSize;
    StopPoint(stop);
    if (job.full_size_steps) {
      if (job.limits) PrepareFullSize(picture, *job.limits, CompressionRecord(job, prepared, stop));
      prepared.width = picture.Width();
      prepared.height = picture.Height();
      if (job.measures_file_size) prepared.file_size = MeasureFileSize(picture);
    }
    // Made in every mode, before the stamp: thumbnails carry none.
    auto thumbnail = MakeThumbnail(picture, ThumbnailSize(job, picture));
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
  } catch (const TDropped&) {
    return {};
  } catch (...) {
    prepared.failure = std::current_exception();
    prepared.failed_in = step;
  }
  return prepared;
}
