#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "gallery/run/picture_preparation.h"
#include "gallery/run/picture_sizes.h"

class TBitmap;

// What the preparation of one list entry needs, read from the windows on the
// GUI thread when the picture is handed to a worker.
struct TPictureJob {
  std::string path;
  bool full_size_steps = false;           // web and PDF: prepared as a full-size picture
  std::optional<TPictureLimits> limits;   // shrunk and re-compressed to these
  TPictureSize preview_size;              // of the compression window's picture
  bool measures_file_size = false;        // the picture information needs the byte count
  bool keeps_full_size = false;           // stamped and kept as a file
  std::string copyright;                  // the note stamped into a kept picture
  std::optional<int> thumbnail_percent;   // relative thumbnail size, else `fixed_thumbnail`
  TPictureSize fixed_thumbnail;
  bool writes_thumbnail = false;          // the thumbnail is encoded for its file
};

// The step a preparation failed in; the run shows what comes before it.
enum class TPreparationStep {
  psLoad,       // nothing of the picture is shown
  psFullSize,   // shrinking, measuring, the thumbnail bitmap, the stamp, the full-size file
  psThumbnail,  // the thumbnail file
};

// A prepared picture: what its pages, files and the compression window show.
struct TPreparedPicture {
  TPreparedPicture();
  ~TPreparedPicture();
  TPreparedPicture(TPreparedPicture&&) noexcept;
  TPreparedPicture& operator=(TPreparedPicture&&) noexcept;

  bool is_gif = false;
  int width = 0;           // full-size steps: after shrinking
  int height = 0;
  int64_t file_size = 0;   // when measured: before the stamp
  // The compression window's show when the picture was shrunk: the picture
  // as it appears there and each quality tried.
  std::unique_ptr<TBitmap> compression_preview;
  std::vector<int> qualities;
  std::string full_size;   // the stamped full-size file
  std::string thumbnail;   // the thumbnail file
  std::exception_ptr failure;
  TPreparationStep failed_in = TPreparationStep::psLoad;
};

// Loads and prepares one picture; touches no window, so it runs on any
// thread. A failure is kept with the step it happened in. Once `stop` is
// requested the work ends at the next step and the result means nothing.
TPreparedPicture PreparePicture(const TPictureJob& job, std::stop_token stop);
