// Loads arbitrary bytes as a GIF, draws every frame and writes what loaded
// back out: any crash, leak, hang or undefined behaviour is a finding;
// exceptions are fine. Every file written must read back in giflib, with the
// frames we hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "platform/graphics/bitmap.h"
#include "tests/gif/giflib_reference.h"

namespace {

void CheckWithGiflib(TGIFImage& image, const std::string& bytes) {
  giflib_reference::Picture reference = giflib_reference::Decode(bytes);
  int frames = 0;
  for (int i = 0; i < image.Images().ItemCount(); ++i) frames += !image.Images().SubImage(i)->Empty();
  if (reference.ok && static_cast<int>(reference.frames.size()) == frames) return;
  std::fprintf(stderr, "giflib refuses what we wrote (%s; %zu of %d frames)\n", reference.error.c_str(),
               reference.frames.size(), frames);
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
    } catch (const Exception&) {
      continue;
    }
    CheckWithGiflib(image, output.Bytes());
  }
  return 0;
}
