// The thumbnails run over generated 12-megapixel JPEGs at 15 %, against
// ImageMagick doing the same job and against the floor of libjpeg-turbo's
// djpeg of each picture plus cjpeg of its thumbnail, in one run.
// Usage: thumbnails_bench [pictures] [width] [height]   (default 20 4000 3000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/gallery/bench_pictures.h"
#include "bench/gallery/thumbnails_job.h"
#include "bench/support/stopwatch.h"
#include "platform/core/convert.h"
#include "platform/core/files.h"

namespace {

using bench::SecondsSince;

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
}

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Runs our thumbnails job in a fresh process of this program, so its peak
// memory is its own: returns seconds and fills the peak resident kilobytes.
double RunOurs(const char* self, const std::string& list, const std::string& out, long& peak_kb,
               long& growth_kb) {
  const std::string report = out + "memory.txt";
  for (const std::string& name : FindFiles(out, "th_*.jpg")) DeleteFile(out + name);  // a fresh gallery
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's notes about the offscreen platform go to a file, shown on failure.
    if (FILE* log = std::freopen((out + "job.log").c_str(), "w", stderr)) (void)log;
    execl(self, self, "--job", list.c_str(), out.c_str(), report.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds = SecondsSince(t0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "our thumbnails job failed:\n%s\n", ReadFileBytes(out + "job.log").c_str());
    std::exit(1);
  }
  peak_kb = usage.ru_maxrss;
  if (FindFiles(out, "th_*.jpg").size() != FindFiles(ExtractFilePath(list), "picture*.jpg").size()) {
    std::fprintf(stderr, "our thumbnails job left thumbnails missing\n");
    std::exit(1);
  }
  growth_kb = StrToIntDef(ReadFileBytes(report), -1);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--job") return RunThumbnailsJob(argv[2], argv[3], argv[4]);

  const int count = argc > 1 ? std::atoi(argv[1]) : 20;
  const int width = argc > 2 ? std::atoi(argv[2]) : 4000;
  const int height = argc > 3 ? std::atoi(argv[3]) : 3000;
  char folder_template[] = "/tmp/thumbnails-bench-XXXXXX";
  if (!mkdtemp(folder_template)) return 1;
  const std::string folder = std::string(folder_template) + "/";
  std::printf("making %d pictures of %d x %d ...\n", count, width, height);
  const std::vector<std::string> pictures = MakeBenchPictures(folder, count, width, height);
  std::string list;
  for (const std::string& p : pictures) list += p + "\n";
  WriteFileBytes(folder + "list.txt", list);
  for (const char* sub : {"ours/", "magick/", "floor/"}) ForceDirectories(folder + sub);

  // The thumbnail size our run chose, so the peers make the same pictures.
  const std::string size = ThumbnailGeometry(width, height);
  const std::string magick = FileExists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
  // Best of three rounds each, so other work on the machine weighs less.
  double ours = 1e9, imagemagick = 1e9, floor = 1e9;
  long peak_kb = 0, growth_kb = 0;
  for (int round = 0; round < 3; ++round) {
    long peak = 0, growth = 0;
    ours = std::min(ours, RunOurs(argv[0], folder + "list.txt", folder + "ours/", peak, growth));
    peak_kb = std::max(peak_kb, peak);
    growth_kb = std::max(growth_kb, growth);

    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
      Run(magick + " " + Quote(pictures[i]) + " -sample " + size + "! -quality 90 " +
          Quote(folder + "magick/th_" + IntToStr(i) + ".jpg"));
    imagemagick = std::min(imagemagick, SecondsSince(t0));

    // The floor: decode every picture, encode every thumbnail (ours, as PPM).
    Run("djpeg -outfile " + Quote(folder + "thumb.ppm") + " " + Quote(folder + "ours/th_0.jpg"));
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      Run("djpeg -outfile /dev/null " + Quote(pictures[i]));
      Run("cjpeg -quality 90 -outfile " + Quote(folder + "floor/th_" + IntToStr(i) + ".jpg") + " " +
          Quote(folder + "thumb.ppm"));
    }
    floor = std::min(floor, SecondsSince(t0));
  }
  Run("rm -rf " + Quote(folder));

  const double decoded_kb = 3.0 * width * height / 1024.0;
  std::printf("thumbnails of %d pictures (%d x %d) at 15 %% -> %s\n", count, width, height, size.c_str());
  std::printf("  ours        %.2f s\n  ImageMagick %.2f s  (ours / ImageMagick %.2f, target < 1)\n",
              ours, imagemagick, ours / imagemagick);
  std::printf("  floor       %.2f s  (ours / floor %.2f, target <= 1.3)\n", floor, ours / floor);
  std::printf("  peak memory %.1f MB in all, %.1f MB grown during the run = %.2f decoded pictures "
              "(target < 3)\n",
              peak_kb / 1024.0, growth_kb / 1024.0, growth_kb / decoded_kb);
  return 0;
}
