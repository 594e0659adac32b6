// Loading and drawing metafiles as the gallery's picture step does: a bitmap
// of the metafile's size, the metafile stretched onto it. Prints the best of
// several runs for a 24-bit target (what the gallery draws into) and a 32-bit
// one; the target is the same time for both, and for the 92-byte file that
// claims a huge bitmap no more than the small drawings cost.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QGuiApplication>

#include "bench/support/stopwatch.h"
#include "bench/support/temp_folder.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile.h"
#include "tests/support/metafile_files.h"

namespace {

constexpr int kRuns = 3;

// Loads and draws once; a refused file costs its loading only.
void LoadAndDraw(const std::string& path, TPixelFormat format, bool& refused) {
  TMetafile metafile;
  try {
    metafile.LoadFromFile(path);
  } catch (const EInvalidGraphic&) {
    refused = true;
    return;
  }
  TBitmap picture;
  picture.SetPixelFormat(format);
  picture.SetSize(metafile.Width(), metafile.Height());
  picture.Canvas().StretchDraw(Rect(0, 0, metafile.Width() - 1, metafile.Height() - 1), metafile);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  const bench::TempFolder folder("metafile-bench");
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"3000 rectangles.wmf", testing_support::RectanglesWmf(3000, 1024, 768)},
      {"10000 rectangles.wmf", testing_support::RectanglesWmf(10000, 640, 480)},
      {"bitmap claim.wmf", testing_support::BitmapClaimWmf(60000, 60000, 8, 1)},
  };
  std::printf("%-22s %9s %12s %12s\n", "file", "bytes", "24-bit s", "32-bit s");
  for (const auto& file : files) {
    const std::string path = folder.File(file.name);
    WriteFileBytes(path, file.bytes);
    bool refused = false;
    const double bgr = bench::BestSecondsOf(kRuns, [&] { LoadAndDraw(path, pf24bit, refused); });
    const double rgb32 = bench::BestSecondsOf(kRuns, [&] { LoadAndDraw(path, pf32bit, refused); });
    std::printf("%-22s %9zu %12.3f %12.3f%s\n", file.name, file.bytes.size(), bgr, rgb32,
                refused ? "  (refused)" : "");
  }
  return 0;
}
