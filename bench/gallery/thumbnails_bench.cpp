// The build run over generated 12-megapixel JPEGs, thumbnails at 15 % and a
// web gallery of pictures shrunk to 1600 x 1200 and 300 KB, each with one
// picture worker and with one per core, against ImageMagick doing the same
// job and against the single-core floor of libjpeg-turbo's djpeg of each
// picture plus cjpeg of what we wrote, in one run; peak memory quoted.
// Usage: thumbnails_bench [pictures] [width] [height]   (default 20 4000 3000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/gallery/bench_pictures.h"
#include "bench/gallery/thumbnails_job.h"
#include "bench/support/stopwatch.h"
#include "bench/support/temp_folder.h"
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

int JpegQuality(const std::string& path) {
  std::string output;
  if (FILE* pipe = popen(("identify -format %Q " + Quote(path)).c_str(), "r")) {
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return StrToIntDef(output, -1);
}

struct Measured {
  double seconds = 1e9;
  double cpu_seconds = 0;  // of the best round
  long peak_kb = 0;
  long growth_kb = 0;
};

// Runs our job in a fresh process of this program, so its peak memory is
// its own; keeps the best time and the largest memory of the rounds.
void RunOurs(const char* self, const std::string& list, const std::string& out, const TGalleryJob& job,
             int pictures, Measured& measured) {
  const std::string report = out + "memory.txt";
  for (const std::string& name : FindFiles(out, "th_*.*")) DeleteFile(out + name);  // a fresh gallery
  const std::string workers = IntToStr(job.workers), shrink = job.shrink ? "1" : "0";
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A session of its own, as a program started from the desktop: the
    // kernel's scheduler then shares the machine between it and other
    // sessions, not between it and this one.
    setsid();
    // Qt's notes about the offscreen platform go to a file, shown on failure.
    if (FILE* log = std::freopen((out + "job.log").c_str(), "w", stderr)) (void)log;
    execl(self, self, "--job", list.c_str(), out.c_str(), report.c_str(), workers.c_str(), shrink.c_str(),
          nullptr);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds = SecondsSince(t0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "our job failed:\n%s\n", ReadFileBytes(out + "job.log").c_str());
    std::exit(1);
  }
  const size_t expected = static_cast<size_t>(pictures) * (job.shrink ? 2 : 1);
  if (FindFiles(out, "th_*.jpg").size() != expected) {
    std::fprintf(stderr, "our job left pictures missing\n");
    std::exit(1);
  }
  if (seconds < measured.seconds) {
    measured.seconds = seconds;
    measured.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  measured.peak_kb = std::max(measured.peak_kb, usage.ru_maxrss);
  measured.growth_kb = std::max<long>(measured.growth_kb, StrToIntDef(ReadFileBytes(report), -1));
}

struct Scenario {
  const char* name;
  bool shrink;
};

void Report(const char* what, const Measured& m, double one_worker, double decoded_kb) {
  std::printf("  %-22s %6.2f s  (%.2f x one worker, %.2f s of CPU)  peak %.0f MB, grown %.0f MB = %.2f "
              "decoded pictures\n",
              what, m.seconds, m.seconds / one_worker, m.cpu_seconds, m.peak_kb / 1024.0, m.growth_kb / 1024.0,
              m.growth_kb / decoded_kb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--job")
    return RunGalleryJob(argv[2], argv[3], argv[4], {std::atoi(argv[5]), std::string(argv[6]) == "1"});

  const int count = argc > 1 ? std::atoi(argv[1]) : 20;
  const int width = argc > 2 ? std::atoi(argv[2]) : 4000;
  const int height = argc > 3 ? std::atoi(argv[3]) : 3000;
  const bench::TempFolder temp("thumbnails-bench");
  const std::string folder = temp.Path() + "/";
  std::printf("making %d pictures of %d x %d ...\n", count, width, height);
  const std::vector<std::string> pictures = MakeBenchPictures(folder, count, width, height);
  std::string list;
  for (const std::string& p : pictures) list += p + "\n";
  WriteFileBytes(folder + "list.txt", list);
  for (const char* sub : {"ours/", "magick/", "floor/"}) ForceDirectories(folder + sub);
  const std::string magick = FileExists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
  const double decoded_kb = 3.0 * width * height / 1024.0;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());

  for (const Scenario scenario : {Scenario{"thumbnails at 15 %", false},
                                  Scenario{"web gallery shrunk to 1600 x 1200, 300 KB, thumbnails at 15 %", true}}) {
    // The sizes our run chose, so the peers make the same pictures.
    const std::string big = ShrunkGeometry(width, height);
    const int big_w = std::atoi(big.c_str()), big_h = std::atoi(big.c_str() + big.find('x') + 1);
    const std::string thumb = scenario.shrink ? ThumbnailGeometry(big_w, big_h) : ThumbnailGeometry(width, height);
    // Best of three rounds each, so other work on the machine weighs less.
    Measured one, pool;
    double imagemagick = 1e9, floor = 1e9;
    const std::string out = folder + "ours/";
    for (int round = 0; round < 3; ++round) {
      RunOurs(argv[0], folder + "list.txt", out, {1, scenario.shrink}, count, one);
      RunOurs(argv[0], folder + "list.txt", out, {0, scenario.shrink}, count, pool);

      auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < count; ++i) {
        const std::string th = Quote(folder + "magick/th_" + IntToStr(i) + ".jpg");
        if (scenario.shrink)
          Run(magick + " " + Quote(pictures[i]) + " -sample " + big + "! \\( +clone -sample " + thumb +
              "! -quality 90 -write " + th + " +delete \\) -define jpeg:extent=" + IntToStr(kShrinkKb) + "kb " +
              Quote(folder + "magick/th_" + IntToStr(i) + "_big.jpg"));
        else
          Run(magick + " " + Quote(pictures[i]) + " -sample " + thumb + "! -quality 90 " + th);
      }
      imagemagick = std::min(imagemagick, SecondsSince(t0));

      // The floor: decode every picture, encode every picture we wrote at
      // each quality our run tried (ours, as PPM).
      Run("djpeg -outfile " + Quote(folder + "thumb.ppm") + " " + Quote(out + "th_0.jpg"));
      std::vector<int> qualities(static_cast<size_t>(count), 90);
      if (scenario.shrink) {
        Run("djpeg -outfile " + Quote(folder + "big.ppm") + " " + Quote(out + "th_0_big.jpg"));
        for (int i = 0; i < count; ++i) qualities[i] = JpegQuality(out + "th_" + IntToStr(i) + "_big.jpg");
      }
      t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < count; ++i) {
        Run("djpeg -outfile /dev/null " + Quote(pictures[i]));
        if (scenario.shrink)
          for (int q = 100; q >= qualities[i]; q -= 5)
            Run("cjpeg -quality " + IntToStr(q) + " -outfile " + Quote(folder + "floor/th_" + IntToStr(i) + "_big.jpg") +
                " " + Quote(folder + "big.ppm"));
        Run("cjpeg -quality " + IntToStr(qualities[i]) + " -outfile " +
            Quote(folder + "floor/th_" + IntToStr(i) + ".jpg") + " " + Quote(folder + "thumb.ppm"));
      }
      floor = std::min(floor, SecondsSince(t0));
    }

    std::printf("\n%s: %d pictures of %d x %d -> %s%s\n", scenario.name, count, width, height,
                scenario.shrink ? (big + " and ").c_str() : "", thumb.c_str());
    Report("ours, one worker", one, one.seconds, decoded_kb);
    Report(("ours, " + IntToStr(cores) + " workers").c_str(), pool, one.seconds, decoded_kb);
    std::printf("  %-22s %6.2f s  (%.2f x one worker; ours with workers / floor %.2f)\n", "floor djpeg + cjpeg",
                floor, floor / one.seconds, pool.seconds / floor);
    std::printf("  %-22s %6.2f s  (%.2f x one worker; ours with workers / ImageMagick %.2f)\n", "ImageMagick",
                imagemagick, imagemagick / one.seconds, pool.seconds / imagemagick);
    std::printf("  target: ours with workers <= 0.4 x one worker\n");
  }
  return 0;
}
