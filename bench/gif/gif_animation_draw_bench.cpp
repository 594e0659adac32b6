// Loading a 100-frame 480 x 270 animation as a picture and drawing every
// frame into a bitmap, against giflib's decoding (DGifSlurp) plus a plain
// composite loop over the same frames; prints both times and the ratio
// (target <= 1.2).
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/giflib_reader.h"
#include "bench/support/stopwatch.h"
#include "gif/gif_image.h"
#include "platform/graphics/bitmap.h"

namespace {

constexpr int kWidth = 480, kHeight = 270, kFrames = 100;

// A full first frame, then frames that change a moving block of the
// picture: sub-rectangles with a local table and a transparent index, as
// optimising tools write them.
std::string MakeAnimation() {
  TGIFImage image;
  for (int f = 0; f < kFrames; ++f) {
    auto frame = std::make_unique<TGIFSubImage>(&image);
    for (int i = 0; i < 256; ++i)
      frame->ColorMap().Append(static_cast<uint32_t>((i * 7 + f) & 255) | static_cast<uint32_t>(i) << 8 |
                               static_cast<uint32_t>(255 - i) << 16);
    const int w = f == 0 ? kWidth : 240, h = f == 0 ? kHeight : 135;
    const int left = f == 0 ? 0 : (f * 9) % (kWidth - w), top = f == 0 ? 0 : (f * 5) % (kHeight - h);
    frame->SetBounds(static_cast<uint16_t>(left), static_cast<uint16_t>(top), static_cast<uint16_t>(w),
                     static_cast<uint16_t>(h));
    uint8_t* p = frame->Data();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int v = static_cast<int>(128 + 60 * std::sin((x + f * 3) * 0.05) + 50 * std::cos(y * 0.07));
        p[y * w + x] = static_cast<uint8_t>(f > 0 && (x / 16 + y / 16) % 3 == 0 ? 255 : std::clamp(v, 0, 254));
      }
    if (f > 0) {
      auto control = std::make_unique<TGIFGraphicControlExtension>(frame.get());
      control->SetTransparentIndex(255);
      control->SetHasTransparency(true);
      control->SetDelayTime(4);
      frame->Extensions().AddItem(std::move(control));
    }
    image.Images().AddItem(std::move(frame));
  }
  TMemoryStream stream;
  image.SaveToStream(stream);
  return stream.Bytes();
}

// giflib: decode everything, then draw each frame over the last one.
uint32_t GiflibDecodeAndComposite(const std::string& bytes) {
  const bench::GiflibFile file(bytes);
  GifFileType* gif = file.Get();
  std::vector<uint8_t> canvas(static_cast<size_t>(gif->SWidth) * gif->SHeight * 3, 255);
  uint32_t sum = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& frame = gif->SavedImages[i];
    GraphicsControlBlock gcb{};
    int transparent = -1;
    if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = frame.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      const GifByteType* in = frame.RasterBits + static_cast<size_t>(y) * d.Width;
      uint8_t* out = canvas.data() + (static_cast<size_t>(d.Top + y) * gif->SWidth + d.Left) * 3;
      for (int x = 0; x < d.Width; ++x, out += 3) {
        if (in[x] == transparent) continue;
        const GifColorType& c = map->Colors[in[x]];
        out[0] = c.Blue;
        out[1] = c.Green;
        out[2] = c.Red;
      }
    }
    sum += canvas[static_cast<size_t>(i) * 3];
  }
  return sum;
}

// Ours: load the picture, draw every frame over the last one.
uint32_t OursLoadAndDraw(const std::string& bytes) {
  TMemoryStream stream;
  stream.WriteString(bytes);
  stream.SetPosition(0);
  TGIFImage image;
  image.LoadFromStream(stream);
  TBitmap canvas;
  canvas.SetPixelFormat(pf24bit);
  canvas.SetSize(image.Width(), image.Height());
  uint32_t sum = 0;
  for (int i = 0; i < image.Images().ItemCount(); ++i) {
    image.Images().SubImage(i)->Draw(canvas.Canvas(), Rect(0, 0, image.Width(), image.Height()), false, true);
    sum += canvas.ScanLine(0)[static_cast<size_t>(i) * 3];
  }
  return sum;
}

}  // namespace

int main() {
  const std::string bytes = MakeAnimation();
  uint32_t a = 0, b = 0;
  // The two take turns, so a busy moment of the machine weighs on both.
  double ours = 1e30, giflib = 1e30;
  for (int run = 0; run < 15; ++run) {
    ours = std::min(ours, bench::SecondsOf([&] { a = OursLoadAndDraw(bytes); }));
    giflib = std::min(giflib, bench::SecondsOf([&] { b = GiflibDecodeAndComposite(bytes); }));
  }
  if (a != b) {
    std::printf("the drawn frames differ from giflib's composite\n");
    return 1;
  }
  std::printf("%d frames of %d x %d (%zu bytes): load and draw every frame\n", kFrames, kWidth, kHeight, bytes.size());
  std::printf("%-10s %10.1f ms\n%-10s %10.1f ms\nratio %.2f (target <= 1.2)\n", "ours", ours * 1e3, "giflib",
              giflib * 1e3, ours / giflib);
  return 0;
}
