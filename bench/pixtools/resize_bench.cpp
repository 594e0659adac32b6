// ResizeBitmap of a 4000 x 3000 24-bit bitmap to 1600 x 1200, against the
// physical floor: memcpy of the same target bytes. Prints megapixels per
// second and the ratio; the target is a ratio of at most 4.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "pixtools/bitmap_resize.h"
#include "bench/support/stopwatch.h"

namespace {

constexpr int kSourceWidth = 4000, kSourceHeight = 3000;
constexpr int kTargetWidth = 1600, kTargetHeight = 1200;
constexpr int kRuns = 15;

template <typename Work>
double BestSeconds(Work work) {
  return bench::BestSecondsOf(kRuns, work);
}

}  // namespace

int main() {
  TBitmap source;
  source.SetPixelFormat(pf24bit);
  source.SetSize(kSourceWidth, kSourceHeight);
  // A fixed seed gives every run of the program the same source pixels, as random bytes in each
  // channel.
  std::mt19937 random(1);
  for (int y = 0; y < kSourceHeight; ++y) {
    uint8_t* row = source.ScanLine(y);
    // Each row gets kSourceWidth * 3 bytes, three per 24-bit pixel, written from the ScanLine
    // start; any row padding is left as it is.
    for (int i = 0; i < kSourceWidth * 3; ++i) row[i] = static_cast<uint8_t>(random());
  }

  unsigned checksum = 0;
  const double resize = BestSeconds([&] {
    auto target = ResizeBitmap(source, kTargetWidth, kTargetHeight);
    // One byte of each result is added to the checksum, which is printed at the end, so the resize
    // result is used. Index kTargetWidth is byte 1600 of the middle row.
    checksum += target->ScanLine(kTargetHeight / 2)[kTargetWidth];
  });

  // The row size BitmapRowBytes gives for 1600 24-bit pixels, times 1200 rows, makes the copy move
  // as many bytes as the resized bitmap holds.
  const size_t target_bytes = static_cast<size_t>(BitmapRowBytes(kTargetWidth, 24)) * kTargetHeight;
  std::vector<uint8_t> from(target_bytes, 1), to(target_bytes, 2);
  const double copy = BestSeconds([&] {
    std::memcpy(to.data(), from.data(), target_bytes);
    // Reading the copied byte ties the memcpy to the printed checksum. The increment changes the
    // target between runs.
    checksum += to[target_bytes / 2]++;
  });

  // 1600 x 1200 / 1e6 = 1.92 megapixels; both rates count target pixels.
  const double megapixels = double(kTargetWidth) * kTargetHeight / 1e6;
  std::printf("ResizeBitmap %dx%d -> %dx%d (24-bit), best of %d runs\n", kSourceWidth, kSourceHeight,
              kTargetWidth, kTargetHeight, kRuns);
  std::printf("  ResizeBitmap: %8.3f ms  %8.1f Mpixel/s\n", resize * 1e3, megapixels / resize);
  std::printf("  memcpy of the %zu target bytes: %8.3f ms  %8.1f Mpixel/s\n", target_bytes, copy * 1e3,
              megapixels / copy);
  // For example, 8 ms for the resize against 2 ms for the copy gives 4.00, the limit.
  std::printf("  ratio to memcpy: %.2f (target: at most 4)\n", resize / copy);
  std::printf("  (checksum %u)\n", checksum);
  return 0;
}
