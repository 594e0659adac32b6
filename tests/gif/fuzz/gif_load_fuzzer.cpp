// Loads arbitrary bytes as a GIF, draws every frame and writes what loaded
// back out: any crash, leak, hang or undefined behaviour is a finding;
// exceptions are fine. What loaded with a colour table for every frame
// holds no pixel past it; every file written must read back in giflib, with
// the frames we hold and each pixel inside its table; and the first frame
// loaded alone must be the first frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "platform/graphics/bitmap.h"
#include "tests/gif/giflib_reference.h"

namespace {

void CheckWithGiflib(TGIFImage& image, const std::string& bytes) {
  giflib_reference::Picture reference = giflib_reference::Decode(bytes);
  int frames = 0;
  for (int i = 0; i < image.Images().ItemCount(); ++i) frames += !image.Images().SubImage(i)->Empty();
  if (!reference.ok || static_cast<int>(reference.frames.size()) != frames) {
    std::fprintf(stderr, "giflib refuses what we wrote (%s; %zu of %d frames)\n", reference.error.c_str(),
                 reference.frames.size(), frames);
    std::abort();
  }
  for (const giflib_reference::Frame& frame : reference.frames) {
    if (frame.colors == 0 || frame.pixels.empty()) continue;
    const int highest = *std::max_element(frame.pixels.begin(), frame.pixels.end());
    if (highest < frame.colors) continue;
    std::fprintf(stderr, "we wrote pixel %d past a table of %d colours\n", highest, frame.colors);
    std::abort();
  }
}

bool EveryFrameHasATable(TGIFImage& image) {
  for (int i = 0; i < image.Images().ItemCount(); ++i)
    if (image.Images().SubImage(i)->ActiveColorMap().Count() == 0) return false;
  return true;
}

// The first frame loaded alone, as a PDF page reads it, is the whole
// load's first frame, with the same answer to whether a frame is transparent.
void CheckFirstFrameAlone(const TGIFImage& whole, TMemoryStream& input) {
  input.SetPosition(0);
  TGIFImage first;
  first.OnGIFWarning = [](TPersistent*, int, const std::string&) {};
  try {
    first.LoadFirstFrame(input);
  } catch (const Exception& e) {
    std::fprintf(stderr, "the first frame alone is refused: %s\n", e.Message().c_str());
    std::abort();
  }
  bool same = first.Images().ItemCount() == std::min(1, whole.Images().ItemCount()) &&
              first.Width() == whole.Width() && first.Height() == whole.Height() &&
              first.HasTransparentFrame() == whole.HasTransparentFrame();
  if (same && first.Images().ItemCount() == 1) {
    const TGIFSubImage& a = *first.Images().SubImage(0);
    const TGIFSubImage& b = *whole.Images().SubImage(0);
    same = a.Left() == b.Left() && a.Top() == b.Top() && a.Width() == b.Width() && a.Height() == b.Height() &&
           a.Empty() == b.Empty();
    std::vector<uint8_t> row_a(a.Width()), row_b(b.Width());
    for (int y = 0; same && !a.Empty() && y < a.Height(); ++y)
      same = std::memcmp(a.ReadRow(y, row_a.data()), b.ReadRow(y, row_b.data()), a.Width()) == 0;
  }
  if (same) return;
  std::fprintf(stderr, "the first frame alone differs from the whole load's\n");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Small cap so that the fuzzer's memory limit is never the finding.
  SetGIFMaximumPixels(int64_t{1} << 18);
  TMemoryStream input;
  input.WriteBuffer(data, size);
  input.SetPosition(0);
  TGIFImage image;
  image.OnGIFWarning = [](TPersistent*, int, const std::string&) {};
  try {
    image.LoadFromStream(input);
  } catch (const Exception&) {
    return 0;
  }
  CheckFirstFrameAlone(image, input);
  // Drawn as the preview does, stretched and tiled, each frame reads only
  // what it holds.
  TBitmap canvas;
  canvas.SetPixelFormat(pf24bit);
  canvas.SetSize(40, 30);
  try {
    for (int i = 0; i < image.Images().ItemCount(); ++i) {
      image.Images().SubImage(i)->Draw(canvas.Canvas(), Rect(0, 0, 40, 30), false, true);
      image.Images().SubImage(i)->Draw(canvas.Canvas(), Rect(-3, -2, 17, 11), true, false);
    }
  } catch (const Exception&) {
    // A picture without any colour table cannot be drawn.
  }
  for (TGIFCompression kind : {ckLZW, ckRunLength}) {
    image.SetCompressionKind(kind);
    TMemoryStream output;
    try {
      image.SaveToStream(output);
    } catch (const Exception& e) {
      if (e.Message() != GIFString(sColorNotInTable) || !EveryFrameHasATable(image)) continue;
      std::fprintf(stderr, "what loaded has pixels past its colour table\n");
      std::abort();
    }
    CheckWithGiflib(image, output.Bytes());
  }
  return 0;
}
