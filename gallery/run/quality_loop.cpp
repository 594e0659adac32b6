/*
 * Steps the quality down by 5 from 100 until the size fits: at most 19 encodes, ending at 10 even
 * when that is still too large.
 */
#include "gallery/run/quality_loop.h"

TQualityResult CompressToFit(TQualityTarget& target, int64_t max_bytes,
                             const std::function<void(int quality)>& on_quality) {
  TQualityResult result;
  int quality = 100;
  int64_t size = 0;
  do {
    if (on_quality) on_quality(quality);
    size = target.EncodedSize(quality);
    result.quality = quality;
    ++result.encodes;
    if (size > max_bytes) {
      quality -= 5;
      if (quality == 5) break;
    }
  } while (size > max_bytes);
  return result;
}
