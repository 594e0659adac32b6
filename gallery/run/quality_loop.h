#pragma once

#include <cstdint>
#include <functional>

// The picture being re-compressed: encodes itself at a quality and tells how
// many bytes that took.
class TQualityTarget {
 public:
  virtual ~TQualityTarget() = default;
  virtual int64_t EncodedSize(int quality) = 0;
};

struct TQualityResult {
  int quality = 0;  // the last quality the picture was compressed with
  int encodes = 0;
};

// Re-compresses from quality 100 down in steps of 5 until the picture takes
// at most `max_bytes`; quality 10 is the last one tried. `on_quality` runs
// before each encode (progress text, pending messages).
TQualityResult CompressToFit(TQualityTarget& target, int64_t max_bytes,
                             const std::function<void(int quality)>& on_quality);
