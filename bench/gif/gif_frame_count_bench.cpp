// Loading and freeing, and saving, a picture of many one-pixel frames must
// grow linearly with the frame count: prints the times for 10,000 and
// 100,000 frames and their ratios (linear growth gives 10, quadratic 100;
// the target is 12).
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "gif/gif_image.h"

namespace {

// A 1 x 1 screen with a two-colour table and `frames` frames of pixel 0.
std::string ManyFrames(int frames) {
  std::string bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19);
  const std::string frame("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
  bytes.reserve(bytes.size() + frame.size() * static_cast<size_t>(frames) + 1);
  for (int i = 0; i < frames; ++i) bytes += frame;
  return bytes + ";";
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processor time, best of five: on a busy machine wall-clock time mostly
// measures how often the program waited for a core.
double LoadAndFree(const std::string& bytes, int frames) {
  TMemoryStream stream;
  stream.WriteString(bytes);
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    // Every run starts from a trimmed heap, so the small picture does not
    // run on memory the last run left mapped while the large one pays for
    // fresh pages.
    malloc_trim(0);
    stream.SetPosition(0);
    double start = CpuSeconds();
    {
      TGIFImage image;
      image.LoadFromStream(stream);
      if (image.Images().ItemCount() != frames)
        std::printf("only %d of %d frames loaded\n", image.Images().ItemCount(), frames);
    }
    best = std::min(best, CpuSeconds() - start);
  }
  return best;
}

// Processor time of saving the loaded picture, best of five.
double Save(const std::string& bytes) {
  TMemoryStream stream;
  stream.WriteString(bytes);
  stream.SetPosition(0);
  TGIFImage image;
  image.LoadFromStream(stream);
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    TMemoryStream out;
    double start = CpuSeconds();
    image.SaveToStream(out);
    best = std::min(best, CpuSeconds() - start);
  }
  return best;
}

// Prints one pair of times and their ratio; true when within the target.
bool Report(const char* what, double t_small, double t_large) {
  const double ratio = t_large / t_small;
  std::printf("%-28s %10s\n", what, "CPU ms");
  std::printf("%-28s %10.1f\n", "10,000", t_small * 1e3);
  std::printf("%-28s %10.1f\n", "100,000", t_large * 1e3);
  std::printf("ratio %.2f (target <= 12)\n", ratio);
  return ratio <= 12;
}

}  // namespace

int main() {
  const std::string small = ManyFrames(10000), large = ManyFrames(100000);
  const bool load = Report("frames (load and free)", LoadAndFree(small, 10000), LoadAndFree(large, 100000));
  const bool save = Report("frames (save)", Save(small), Save(large));
  return load && save ? 0 : 1;
}
