// Runs one GIF file through one use the program makes of it and prints how
// far the peak resident memory rose above what the program held before that
// use: load, draw (the first frame into a 640 x 480 bitmap), copy to a
// bitmap of the screen's size, preview (the picture, taken over by the
// preview's holder as the picture list's preview does, played by a painter
// into a 300 x 225 bitmap, at most 1,000 frames), re-save, and the
// build run's picture step (load, shrink to the default limits, thumbnail,
// save with the default empty copyright note, stamp a note and save).
// scripts/picture-memory.sh runs it on tiny files that claim huge or very
// many frames.
#include <malloc.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/peak_memory.h"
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

std::unique_ptr<TBitmap> Canvas(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  return bitmap;
}

// Runs `use` and prints how far the peak rose above the resident memory
// before it (with the heap's free memory given back first).
void Measure(const std::string& name, const std::function<void()>& use) {
  malloc_trim(0);
  bench::ResetPeak();
  const long before = bench::StatusKilobytes("VmRSS");
  std::string outcome;
  try {
    use();
  } catch (const Exception& e) {
    outcome = "  failed: " + e.Message();
  }
  std::printf("  %-22s %8.1f MB%s\n", name.c_str(), (bench::StatusKilobytes("VmHWM") - before) / 1024.0, outcome.c_str());
}

const char* const kUses[] = {"load", "draw", "bitmap copy", "preview and painter", "re-save",
                             "run: load", "run: shrink", "run: thumbnail", "run: save", "run: stamp and save"};

}  // namespace

// Each use runs in a process of its own (the script runs them one by one):
// what one use freed cannot hide what the next one takes.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PICTURE.gif USE\nuses:", argv[0]);
    for (const char* use : kUses) std::fprintf(stderr, " \"%s\"", use);
    std::fprintf(stderr, "\n");
    return 2;
  }
  const std::string path = argv[1], use = argv[2];
  EnsureWidgetApplication();  // the stamp's text needs fonts
  auto loaded = std::make_unique<TGIFImage>();
  TGIFImage& gif = *loaded;
  if (use == "load") {
    Measure(use, [&] { gif.LoadFromFile(path); });
    std::printf("  (%d frames, screen %d x %d)\n", gif.Images().ItemCount(), gif.Width(), gif.Height());
    return 0;
  }
  if (use.rfind("run: ", 0) != 0) gif.LoadFromFile(path);
  if (use == "draw") {
    auto canvas = Canvas(640, 480);
    gif.SetPaintOptions(gif.PaintOptions() & ~paAnimate);
    Measure(use, [&] { gif.Draw(canvas->Canvas(), Rect(0, 0, 640, 480)); });
  } else if (use == "bitmap copy") {
    TBitmap copy;
    Measure(use, [&] { copy.Assign(gif); });
    std::printf("  (the bitmap itself: %.1f MB)\n", copy.Height() * double(copy.BytesPerRow()) / (1 << 20));
  } else if (use == "preview and painter") {
    auto preview = Canvas(300, 225);
    Measure(use, [&] {
      TPicture holder;
      holder.SetGraphic(std::move(loaded));
      gif.SetPlaybackSpeed(1000000);
      int frames = 0;
      gif.OnFrameEnd = [&](TGIFPainter* painter) {
        if (++frames == 1000) painter->Stop();
      };
      gif.StartPainter(preview->Canvas(), paAnimate | paTransparent, Rect(0, 0, 300, 225));
    });
  } else if (use == "re-save") {
    Measure(use, [&] {
      TByteCountStream out;
      gif.SaveToStream(out);
    });
  } else if (use == "run: load") {
    Measure(use, [&] { TWorkingPicture picture(path); });
  } else {
    TWorkingPicture picture(path);
    if (use == "run: shrink") {
      Measure(use, [&] { PrepareFullSize(picture, {}, {}); });
      return 0;
    }
    PrepareFullSize(picture, {}, {});
    if (use == "run: thumbnail") {
      Measure(use, [&] { EncodeThumbnail(picture, MakeThumbnail(picture, {120, 90})); });
    } else if (use == "run: save" || use == "run: stamp and save") {
      Measure(use, [&] {
        StampCopyright(picture, use == "run: save" ? "" : "(c) Mosaikum");
        picture.Encoded();
      });
    } else {
      std::fprintf(stderr, "unknown use \"%s\"\n", use.c_str());
      return 2;
    }
  }
  return 0;
}
