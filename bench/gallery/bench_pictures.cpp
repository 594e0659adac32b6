/*
 * Writes `count` generated pictures into `folder` as JPEG files and returns their paths in order.
 * Each picture's pixels fill one reused PPM buffer, which is written to a shared source.ppm and
 * converted by cjpeg.
 */
#include "bench/gallery/bench_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/convert.h"
#include "platform/core/files.h"

std::vector<std::string> MakeBenchPictures(const std::string& folder, int count, int width,
                                           int height) {
  std::vector<std::string> paths;
  std::string ppm = "P6\n" + IntToStr(width) + " " + IntToStr(height) + "\n255\n";
  const size_t header = ppm.size();
  // The header is followed by 3 bytes per pixel. For 4000 x 3000, that is 36,000,000 bytes, sized
  // in size_t so the product cannot overflow int.
  ppm.resize(header + 3 * static_cast<size_t>(width) * height);
  for (int n = 0; n < count; ++n) {
    // Smooth shapes with a little grain, different for every picture.
    uint32_t seed = 2166136261u ^ static_cast<uint32_t>(n);
    // Every pixel is rewritten, so the buffer needs no clearing between pictures.
    unsigned char* p = reinterpret_cast<unsigned char*>(ppm.data() + header);
    for (int y = 0; y < height; ++y) {
      const double fy = std::sin(y * (0.002 + 0.0003 * n));
      for (int x = 0; x < width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        // The top 4 bits of the step give 0..15, so the grain is -8..7.
        const int grain = static_cast<int>(seed >> 28) - 8;
        const double fx = std::cos(x * (0.003 + 0.0002 * n));
        *p++ = static_cast<unsigned char>(std::clamp(128 + 100 * fx * fy + grain, 0.0, 255.0));
        *p++ = static_cast<unsigned char>(std::clamp(x * 255.0 / width + grain, 0.0, 255.0));
        *p++ = static_cast<unsigned char>(std::clamp(y * 255.0 / height - grain, 0.0, 255.0));
      }
    }
    const std::string source = folder + "source.ppm";
    WriteFileBytes(source, ppm);
    const std::string jpeg = folder + "picture" + IntToStr(n) + ".jpg";
    const std::string command = "cjpeg -quality 90 -outfile '" + jpeg + "' '" + source + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cjpeg failed: " + command);
    paths.push_back(jpeg);
  }
  // Source.ppm is overwritten for each picture and removed once here. A cjpeg failure throws
  // before this line.
  DeleteFile(folder + "source.ppm");
  return paths;
}
