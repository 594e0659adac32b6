// Decoding a 12-megapixel JPEG (4000 x 3000) with TJPEGImage, against djpeg
// decoding the same file in the same run. Prints both times and the ratio;
// the target is a ratio of at most 1.1 (we add nothing to libjpeg's cost).
// Loading reads only the header, so each round also draws the picture into
// one pixel: that forces the full decode and costs nothing beside it.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg_image.h"
#include "bench/support/stopwatch.h"
#include "bench/support/temp_folder.h"

extern char** environ;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kRuns = 15;

using bench::SecondsOf;

// A photo-like picture: smooth shading, edges and sensor-like noise.
void MakePicture(TBitmap& b) {
  b.SetPixelFormat(pf24bit);
  b.SetSize(kWidth, kHeight);
  std::mt19937 random(7);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = b.ScanLine(y);
    for (int x = 0; x < kWidth; ++x) {
      const int noise = static_cast<int>(random() % 9) - 4;
      const bool disc = (x - 2000) * (x - 2000) + (y - 1500) * (y - 1500) < 900 * 900;
      row[x * 3] = static_cast<uint8_t>(std::clamp(x / 16 + noise, 0, 255));
      row[x * 3 + 1] = static_cast<uint8_t>(std::clamp(y / 12 + noise, 0, 255));
      row[x * 3 + 2] = static_cast<uint8_t>(std::clamp((disc ? 200 : 60) + noise, 0, 255));
    }
  }
}

bool RunDjpeg(const std::string& path) {
  const char* argv[] = {"djpeg", "-outfile", "/dev/null", path.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
  const bench::TempFolder folder("jpeg-bench");
  const std::string path = folder.File("12mp.jpg");
  {
    TBitmap picture;
    MakePicture(picture);
    TJPEGImage jpeg;
    jpeg.Assign(picture);
    jpeg.SaveToFile(path);
  }
  if (!RunDjpeg(path)) {
    std::printf("djpeg is not installed (libjpeg-turbo-progs); nothing to compare with\n");
    return 0;
  }
  // The two take turns, so that both meet the same load on the machine.
  int checksum = 0;
  double ours = 1e30, djpeg = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    ours = std::min(ours, SecondsOf([&] {
      TJPEGImage jpeg;
      jpeg.LoadFromFile(path);
      TBitmap pixel;
      pixel.SetSize(1, 1);
      pixel.Canvas().StretchDraw(Rect(0, 0, 1, 1), jpeg);
      checksum += jpeg.Width() + static_cast<int>(pixel.Pixel(0, 0) & 1);
    }));
    djpeg = std::min(djpeg, SecondsOf([&] { RunDjpeg(path); }));
  }

  std::printf("Decoding a %dx%d JPEG (12 megapixels), best of %d runs\n", kWidth, kHeight, kRuns);
  std::printf("  TJPEGImage::LoadFromFile and full decode: %8.1f ms\n", ours * 1e3);
  std::printf("  djpeg (same file, to /dev/null): %8.1f ms\n", djpeg * 1e3);
  std::printf("  ratio to djpeg: %.2f (target: at most 1.1)\n", ours / djpeg);
  std::printf("  (checksum %d)\n", checksum);
  return 0;
}
