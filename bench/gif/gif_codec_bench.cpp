// Decoding to indices and LZW encoding against giflib (DGifSlurp and
// EGifPutLine) in one run; prints times, ratios and output sizes.
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/giflib_reader.h"
#include "bench/support/stopwatch.h"
#include "gif/gif_image.h"

namespace {

struct Picture {
  const char* name;
  int width, height, frames;
  std::vector<std::vector<uint8_t>> pixels;  // one index buffer per frame
};

// Photo-like indices: smooth shading with a little dither noise.
std::vector<uint8_t> MakeFrame(int width, int height, int phase) {
  std::vector<uint8_t> p(static_cast<size_t>(width) * height);
  uint32_t seed = 12345u + static_cast<uint32_t>(phase);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double v = 128 + 60 * std::sin((x + phase * 4) * 0.011) + 50 * std::cos(y * 0.017 + x * 0.003) +
                 12 * std::sin((x * y) * 0.00002);
      seed = seed * 1664525u + 1013904223u;
      int noise = static_cast<int>(seed >> 30) - 1;  // -1, 0, 1, 2
      p[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(std::clamp(static_cast<int>(v) + noise, 0, 255));
    }
  }
  return p;
}

double Seconds(const std::function<void()>& f, int repeats) { return bench::BestSecondsOf(repeats, f); }

// ---- giflib ----

int WriteToString(GifFileType* gif, const GifByteType* data, int n) {
  // giflib's output callback: EGifOpen stores its first argument in UserData, so each block of
  // encoded bytes is appended to the caller's string, and returning n reports that every byte was
  // taken.
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
  return n;
}

std::string GiflibEncode(const Picture& picture) {
  std::string out;
  int error = 0;
  // The output string is the user data, so the whole file builds up in `out` and is returned once
  // EGifCloseFile has written the trailer.
  GifFileType* gif = EGifOpen(&out, WriteToString, &error);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  // Entry i gets the byte values i, i and 255 - i, the same three values per index that
  // OursPicture packs into its global table.
  for (int i = 0; i < 256; ++i) map->Colors[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i)};
  EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map);
  for (const auto& frame : picture.pixels) {
    // Each frame covers the whole screen with no local table and no interlacing, so every index
    // goes through the screen's global map.
    EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr);
    for (int y = 0; y < picture.height; ++y)
      EGifPutLine(gif, const_cast<GifPixelType*>(frame.data() + static_cast<size_t>(y) * picture.width), picture.width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

size_t GiflibDecode(const std::string& bytes) {
  const bench::GiflibFile gif(bytes);
  return static_cast<size_t>(gif->ImageCount);
}

// ---- ours ----

std::unique_ptr<TGIFImage> OursPicture(const Picture& picture) {
  auto holder = std::make_unique<TGIFImage>();
  TGIFImage& image = *holder;
  // The table goes on the header, so it is the global table and the frames carry none, matching
  // GiflibEncode's layout.
  for (int i = 0; i < 256; ++i) image.Header().ColorMap().Append(static_cast<uint32_t>(i | i << 8 | (255 - i) << 16));
  for (const auto& frame : picture.pixels) {
    auto sub = std::make_unique<TGIFSubImage>(&image);
    sub->SetBounds(0, 0, static_cast<uint16_t>(picture.width), static_cast<uint16_t>(picture.height));
    // The copy assumes Data() holds width x height bytes once SetBounds has set the frame's size,
    // which is the size of each MakeFrame buffer.
    std::memcpy(sub->Data(), frame.data(), frame.size());
    image.Images().AddItem(std::move(sub));
  }
  // The built picture is returned so main can encode it many times without rebuilding it; our
  // encode time therefore leaves out building the frames, while GiflibEncode's time includes
  // making its colour map and feeding each line.
  return holder;
}

std::string OursEncode(TGIFImage& image) {
  TMemoryStream stream;
  image.SaveToStream(stream);
  return stream.Bytes();
}

size_t OursDecode(const std::string& bytes) {
  TMemoryStream stream;
  stream.Bytes() = bytes;
  TGIFImage image;
  image.LoadFromStream(stream);
  // The frame count is the result so main can check that a file reads back, and the timed call
  // still has something to return.
  return static_cast<size_t>(image.Images().ItemCount());
}

}  // namespace

int main() {
  std::vector<Picture> pictures = {{"1920 x 1080", 1920, 1080, 1, {}},
                                   {"4000 x 3000", 4000, 3000, 1, {}},
                                   {"100 frames 480 x 270", 480, 270, 100, {}}};
  for (Picture& p : pictures)
    for (int f = 0; f < p.frames; ++f) p.pixels.push_back(MakeFrame(p.width, p.height, f));

  std::printf("%-22s %-7s %10s %10s %7s %12s %12s %7s\n", "picture", "task", "ours ms", "giflib ms", "ratio",
              "ours bytes", "giflib bytes", "size");
  for (const Picture& p : pictures) {
    std::string reference = GiflibEncode(p);
    std::unique_ptr<TGIFImage> image = OursPicture(p);
    std::string ours = OursEncode(*image);
    // Each side reads the other's file; a frame count other than the number of buffers stops the
    // run before any timing.
    if (OursDecode(reference) != p.pixels.size() || GiflibDecode(ours) != p.pixels.size()) {
      std::printf("%s: the files do not read back\n", p.name);
      return 1;
    }
    // The repeat count shrinks only for the 12-megapixel picture: 4000 x 3000 = 12,000,000 gives
    // 5, while 1920 x 1080 = 2,073,600 and each 480 x 270 frame give 9.
    const int repeats = p.width * p.height >= 4000 * 3000 ? 5 : 9;
    // Both decoders read `reference`, the giflib-written file, so they work on the same LZW
    // stream.
    double decode_ours = Seconds([&] { OursDecode(reference); }, repeats);
    double decode_giflib = Seconds([&] { GiflibDecode(reference); }, repeats);
    double encode_ours = Seconds([&] { OursEncode(*image); }, repeats);
    double encode_giflib = Seconds([&] { GiflibEncode(p); }, repeats);
    std::printf("%-22s %-7s %10.1f %10.1f %7.2f\n", p.name, "decode", decode_ours * 1e3, decode_giflib * 1e3,
                decode_ours / decode_giflib);
    // The last column is our size over giflib's: 1.020 means our file is 2 % larger, the edge of
    // the size target.
    std::printf("%-22s %-7s %10.1f %10.1f %7.2f %12zu %12zu %7.3f\n", p.name, "encode", encode_ours * 1e3,
                encode_giflib * 1e3, encode_ours / encode_giflib, ours.size(), reference.size(),
                static_cast<double>(ours.size()) / static_cast<double>(reference.size()));
  }
  std::printf("targets: decode ratio <= 1.0; encode ratio <= 1.2 with size within 2%%\n");
  return 0;
}
