// A gallery of clip art: 100 bare Windows metafiles, 100 placeable ones and
// 100 enhanced metafiles (about 6 KB each, shapes and a line of text) built
// through the run in thumbnails mode, each drawn by the metafile helper;
// then the same drawing done in this process, as the metafile fuzzer calls
// the renderers, by as many threads as the run has picture workers. The
// last line is the ratio of the two; the target is at most 1.2.
// Usage: clip_art_bench [files of each kind] [workers]   (default 100, one per core)
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <QPainter>

#include "bench/gallery/thumbnails_job.h"
#include "bench/support/stopwatch.h"
#include "bench/support/temp_folder.h"
#include "gallery/run/picture_workers.h"
#include "gallery/windows/main_window.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile_drawing.h"
#include "platform/graphics/metafile_header.h"
#include "platform/graphics/qt_painting.h"
#include "tests/support/metafile_files.h"

namespace {

using testing_support::MetaBytes;

constexpr int kRounds = 5;
constexpr int kShapes = 90;
constexpr int kSide = 320;  // units, a pixel each

struct TPoint16 {
  int x, y;
};

// Four corners of the `i`th shape of file `seed`.
std::vector<TPoint16> Shape(int seed, int i) {
  const int x = (seed * 31 + i * 47) % (kSide - 40), y = (seed * 17 + i * 29) % (kSide - 60);
  return {{x, y}, {x + 30 + i % 7, y + 4}, {x + 25, y + 35 + i % 5}, {x + 3, y + 20}};
}

uint32_t Colour(int seed, int i) { return static_cast<uint32_t>((seed * 2654435761u) ^ (i * 40503u)) & 0xFFFFFF; }

std::string ClipArtWmf(int seed, bool placeable) {
  MetaBytes records;
  for (int i = 0; i < kShapes; ++i) {
    records.D(7).W(0x02FC).W(0).D(Colour(seed, i)).W(0);  // brush
    records.D(4).W(0x012D).W(0);                          // select it
    const auto corners = Shape(seed, i);
    records.D(4 + 4 * 2).W(0x0324).W(4);                  // polygon
    for (const auto& p : corners) records.W(static_cast<uint16_t>(p.x)).W(static_cast<uint16_t>(p.y));
    records.D(4).W(0x01F0).W(0);                          // delete the brush
  }
  const std::string text = "Clip art " + std::to_string(seed);
  std::string padded = text + std::string(text.size() % 2, '\0');
  records.D(static_cast<uint32_t>(6 + padded.size() / 2)).W(0x0521).W(static_cast<uint16_t>(text.size()));
  records.Raw(padded).W(kSide - 30).W(10);
  return testing_support::WmfFile(records.str(), 16, 1, placeable, kSide, kSide, 96);
}

std::string ClipArtEmf(int seed) {
  MetaBytes records;
  for (int i = 0; i < kShapes; ++i) {
    records.D(39).D(24).D(1).D(0).D(Colour(seed, i)).D(0).D(37).D(12).D(1);  // brush 1, selected
    const auto corners = Shape(seed, i);
    records.D(86).D(44).D(corners[0].x).D(corners[0].y).D(corners[2].x).D(corners[2].y).D(4);
    for (const auto& p : corners) records.W(static_cast<uint16_t>(p.x)).W(static_cast<uint16_t>(p.y));
    records.D(37).D(12).D(0x80000000).D(40).D(12).D(1);  // a stock brush selected, brush 1 deleted
  }
  const std::u16string text = u"Clip art " + std::u16string(1, static_cast<char16_t>(u'0' + seed % 10));
  const auto chars = static_cast<uint32_t>(text.size());
  const uint32_t string_bytes = (chars * 2 + 3) / 4 * 4;
  records.D(84).D(76 + string_bytes).D(0).D(0).D(kSide - 1).D(kSide - 1).D(1).D(0x3F800000).D(0x3F800000);
  records.D(10).D(kSide - 30).D(chars).D(76).D(0).D(0).D(0).D(kSide - 1).D(kSide - 1).D(0);
  for (char16_t c : text) records.W(c);
  if (string_bytes > chars * 2) records.W(0);
  return testing_support::EmfFile(records.str() + testing_support::EmfEnd(), kSide, kSide);
}

// Each file drawn at its size onto a 24-bit bitmap, as the run's picture
// step does, by the renderers in this process.
void DrawHere(const std::string& path) {
  std::string data = ReadFileBytes(path);
  TMetafileHeader header = ReadMetafileHeader(data);
  ConvertMetafile(data, header);
  const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  const int frame[4] = {0, 0, width, height};
  PaintOnBitmap(bitmap, Rect(0, 0, width, height), [&](QPainter& painter) {
    int top = 0;
    DrawMetafileBands(data, header, frame, width, height, [&](const QImage& layer, int rows) {
      painter.drawImage(QPoint(0, top), layer, QRect(0, 0, width, rows));
      top += rows;
    });
  });
}

double DrawAllHere(const std::vector<std::string>& paths, int threads) {
  return bench::SecondsOf([&] {
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&] {
        for (size_t i; (i = next++) < paths.size();) DrawHere(paths[i]);
      });
    for (std::thread& w : workers) w.join();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int each = argc > 1 ? std::atoi(argv[1]) : 100;
  TGalleryJob job;
  job.workers = argc > 2 ? std::atoi(argv[2]) : 0;
  const bench::TempFolder folder("clip-art-bench");
  const std::string out = folder.File("out/");
  ForceDirectories(out);
  std::vector<std::string> paths;
  std::string list;
  long bytes = 0;
  for (int i = 0; i < each; ++i)
    for (auto [name, data] : {std::pair{"bare.wmf", ClipArtWmf(i, false)}, std::pair{"placeable.wmf", ClipArtWmf(i, true)},
                              std::pair{"clip.emf", ClipArtEmf(i)}}) {
      const std::string path = folder.File(std::to_string(i) + "-" + name);
      WriteFileBytes(path, data);
      paths.push_back(path);
      list += path + "\n";
      bytes += static_cast<long>(data.size());
    }
  WriteFileBytes(folder.File("list.txt"), list);
  std::printf("%zu metafiles, %.1f KB each on average\n", paths.size(), bytes / 1024.0 / static_cast<double>(paths.size()));

  // The run through the windows, made once; each round a fresh gallery.
  // The two take turns, so load from elsewhere weighs on both alike.
  PrepareGalleryJob(folder.File("list.txt"), out, job);
  double run = 1e30, here = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    for (const std::string& name : FindFiles(out, "th_*.*")) DeleteFile(out + name);
    run = std::min(run, bench::SecondsOf([] { Form1->BitBtn2Click(nullptr); }));
    if (FindFiles(out, "th_*.jpg").size() != paths.size()) {
      std::fprintf(stderr, "the run made %zu thumbnails of %zu\n", FindFiles(out, "th_*.jpg").size(), paths.size());
      return 1;
    }
    here = std::min(here, DrawAllHere(paths, PictureWorkers()));
  }
  std::printf("run in thumbnails mode, helper:   %6.2f s (%d workers)\n", run, PictureWorkers());
  std::printf("the same drawing in this process: %6.2f s\n", here);
  std::printf("ratio (helper / in-process): %.2f\n", run / here);
  return 0;
}
