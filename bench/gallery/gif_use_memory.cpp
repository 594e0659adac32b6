// Runs one GIF file through every use the program makes of it and prints,
// for each, how far the peak resident memory rose above what the program
// held before that use: load, draw (the first frame into a 640 x 480
// bitmap), copy to a bitmap of the screen's size, preview (a copy of the
// picture played by a painter into a 300 x 225 bitmap, at most 1,000
// frames), re-save, and the build run's picture step (load, shrink to the
// default limits, stamp, thumbnail). scripts/picture-memory.sh runs it on
// tiny files that claim huge or very many frames.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "gallery/run/byte_count_stream.h"
#include "gallery/run/picture_preparation.h"
#include "gallery/run/working_picture.h"
#include "gif/gif_image.h"
#include "platform/core/exceptions.h"
#include "platform/forms/widget_application.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture.h"

namespace {

long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

std::unique_ptr<TBitmap> Canvas(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  return bitmap;
}

// Prints the rise of the peak above the resident memory before `use`.
void Measure(const char* name, const std::function<void()>& use) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKilobytes("VmRSS");
  std::string outcome;
  try {
    use();
  } catch (const Exception& e) {
    outcome = "  failed: " + e.Message();
  }
  std::printf("  %-22s %8.1f MB%s\n", name, (StatusKilobytes("VmHWM") - before) / 1024.0, outcome.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PICTURE.gif\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  EnsureWidgetApplication();  // the stamp's text needs fonts
  TGIFImage gif;
  Measure("load", [&] { gif.LoadFromFile(path); });
  std::printf("  (%d frames, screen %d x %d)\n", gif.Images().ItemCount(), gif.Width(), gif.Height());
  auto canvas = Canvas(640, 480);
  Measure("draw", [&] {
    gif.SetPaintOptions(gif.PaintOptions() & ~paAnimate);
    gif.Draw(canvas->Canvas(), Rect(0, 0, 640, 480));
  });
  Measure("bitmap copy", [&] {
    TBitmap copy;
    copy.Assign(gif);
    std::printf("  (the bitmap: %.1f MB)\n", copy.Height() * double(copy.BytesPerRow()) / (1 << 20));
  });
  auto preview = Canvas(300, 225);
  Measure("preview and painter", [&] {
    TPicture holder;
    holder.SetGraphic(&gif);
    auto& copy = dynamic_cast<TGIFImage&>(*holder.Graphic());
    copy.SetPlaybackSpeed(1000000);
    int frames = 0;
    copy.OnFrameEnd = [&](TGIFPainter* painter) {
      if (++frames == 1000) painter->Stop();
    };
    copy.StartPainter(preview->Canvas(), paAnimate | paTransparent, Rect(0, 0, 300, 225));
  });
  Measure("re-save", [&] {
    TByteCountStream out;
    gif.SaveToStream(out);
  });
  std::unique_ptr<TWorkingPicture> picture;
  Measure("run: load", [&] { picture = std::make_unique<TWorkingPicture>(path); });
  if (!picture) return 0;
  Measure("run: shrink", [&] { PrepareFullSize(*picture, {}, {}); });
  TPictureSample thumbnail;
  Measure("run: thumbnail", [&] { thumbnail = MakeThumbnail(*picture, {120, 90}); });
  Measure("run: stamp and save", [&] {
    StampCopyright(*picture, "(c) Mosaikum");
    picture->Encoded();
  });
  Measure("run: thumbnail save", [&] { EncodeThumbnail(*picture, std::move(thumbnail)); });
  return 0;
}
