#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gallery/run/picture_sizes.h"
#include "gallery/run/working_picture.h"


// The limits of full-size pictures.
struct TPictureLimits {
  int max_height = 400;
  int max_width = 600;
  int64_t max_bytes = 150000;
};

// What the run shows while a full-size picture is shrunk and re-compressed.
struct TCompressionProgress {
  std::function<void(TWorkingPicture& picture)> started;
  std::function<void(int quality)> quality;  // before each encode
  std::function<void()> finished;
};

// Shrinks a picture that exceeds the limits in 1 % steps, resamples it and,
// for a JPEG picture, re-compresses it from quality 100 down until it fits
// `max_bytes`. Pictures within the limits are left alone. True when shrunk.
bool PrepareFullSize(TWorkingPicture& picture, const TPictureLimits& limits,
                     const TCompressionProgress& progress);

// The byte count of the picture's file as it stands, with the quality
// fallbacks of 50 and then 25 when a JPEG picture cannot be saved.
int64_t MeasureFileSize(TWorkingPicture& picture);

// The thumbnail of the nominal size (one pixel less each way), with its
// transparent pixels for a transparent GIF.
TPictureSample MakeThumbnail(const TWorkingPicture& picture, TPictureSize nominal);

// Writes " note " white on black at (1, 1), opaque on a transparent
// picture; an empty note changes nothing.
void StampCopyright(TWorkingPicture& picture, const std::string& note);

// Makes the thumbnail the picture and gives its file: JPEG at the
// picture's current quality, or the GIF.
std::string EncodeThumbnail(TWorkingPicture& picture, TPictureSample thumbnail);
