#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/graphics/colors.h"

namespace testing_support {

// The pixels of a binary PPM file (as pdftoppm writes them): red, green,
// blue, rows top-down.
struct PpmPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[static_cast<size_t>((y * width + x) * 3)]; }
};

inline PpmPicture ReadPpm(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  std::istringstream header(bytes);
  std::string magic;
  int max = 0;
  PpmPicture picture;
  header >> magic >> picture.width >> picture.height >> max;
  const auto start = static_cast<long>(header.tellg()) + 1;
  picture.rgb.assign(bytes.begin() + start, bytes.end());
  return picture;
}

// Mean absolute difference per channel between the region of `width` x
// `height` pixels at (left, top) and a colour source over the same size.
inline double MeanDifference(const PpmPicture& picture, int left, int top, int width, int height,
                             const std::function<TColor(int, int)>& source) {
  double sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = picture.At(left + x, top + y);
      const TColor c = source(x, y);
      sum += std::abs(p[0] - GetRValue(c)) + std::abs(p[1] - GetGValue(c)) + std::abs(p[2] - GetBValue(c));
    }
  return sum / (width * height * 3);
}

}  // namespace testing_support
