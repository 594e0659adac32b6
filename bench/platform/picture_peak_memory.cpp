// Loads one picture file as the gallery does (GIF through TGIFImage, the
// others by extension, a JPEG decoded by drawing it small) and prints how far
// the peak resident memory rose above what the program held before loading.
// scripts/picture-memory.sh runs it on tiny files that claim huge pictures.
#include <cstdio>
#include <string>

#include "bench/support/peak_memory.h"
#include "gif/gif_image.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void Load(const std::string& path) {
  if (EndsWith(path, ".gif")) {
    TGIFImage gif;
    gif.LoadFromFile(path);
    return;
  }
  TPicture picture;
  picture.LoadFromFile(path);
  TBitmap thumbnail;
  thumbnail.SetSize(64, 64);
  thumbnail.Canvas().StretchDraw(Rect(0, 0, 64, 64), *picture.Graphic());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PICTURE\n", argv[0]);
    return 2;
  }
  const long before = bench::StatusKilobytes("VmHWM");
  std::string outcome = "loaded";
  try {
    Load(argv[1]);
  } catch (const Exception& e) {
    outcome = "refused: " + e.Message();
  }
  const long after = bench::StatusKilobytes("VmHWM");
  std::printf("%8.1f MB above %6.1f MB  %s\n", (after - before) / 1024.0, before / 1024.0,
              outcome.c_str());
  return 0;
}
