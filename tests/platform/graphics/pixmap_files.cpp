/*
 * Reads binary PNM files into a Pixmap, turns a TBitmap into packed red-green-blue samples and
 * writes it out as P6, and fills a bitmap with a test picture that is the same on every run.
 * ReadPnm reads its header through NextNumber, which shares one cursor with the caller and moves
 * it forward on each call. RgbSamples feeds WritePpm, and its output has the same layout as a
 * three-channel Pixmap's samples, so the two can be compared byte for byte.
 */
#include "tests/platform/graphics/pixmap_files.h"

#include <cctype>
#include <charconv>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"

namespace {

// Skips whitespace and '#' comments, each running to the end of its line, and loops because the
// two may alternate. It then parses a decimal number at `at` and leaves `at` just past its digits.
// If no digit is there, from_chars stores nothing, so 0 is returned and `at` stays where it was.
int NextNumber(const std::string& d, size_t& at) {
  for (;;) {
    while (at < d.size() && std::isspace(static_cast<unsigned char>(d[at]))) ++at;
    if (at < d.size() && d[at] == '#') {
      while (at < d.size() && d[at] != '\n') ++at;
      continue;
    }
    break;
  }
  int value = 0;
  auto r = std::from_chars(d.data() + at, d.data() + d.size(), value);
  at = static_cast<size_t>(r.ptr - d.data());
  return value;
}

}  // namespace

Pixmap ReadPnm(const std::string& path) {
  const std::string d = ReadFileBytes(path);
  Pixmap p;
  if (d.size() < 2 || d[0] != 'P' || (d[1] != '6' && d[1] != '5'))
    throw Exception("not a binary PPM/PGM: " + path);
  p.channels = d[1] == '6' ? 3 : 1;
  size_t at = 2;
  p.width = NextNumber(d, at);
  p.height = NextNumber(d, at);
  // The maximum value is read only to move past it and is not checked.
  NextNumber(d, at);  // maximum value, 255 here
  // Skips the single whitespace byte that ends the header, so `at` lands on the first sample.
  ++at;
  // For example, a 4 by 2 P6 picture gives 4 * 2 * 3 = 24 sample bytes. Any bytes after these are
  // ignored.
  const size_t n = size_t(p.width) * p.height * p.channels;
  if (d.size() < at + n) throw Exception("short PPM: " + path);
  p.samples.assign(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at + n));
  return p;
}

std::vector<uint8_t> RgbSamples(const TBitmap& bitmap) {
  std::vector<uint8_t> out;
  out.reserve(size_t(bitmap.Width()) * bitmap.Height() * 3);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.Pixel(x, y);
      out.push_back(GetRValue(c));
      out.push_back(GetGValue(c));
      out.push_back(GetBValue(c));
    }
  return out;
}

void WritePpm(const TBitmap& bitmap, const std::string& path) {
  const std::vector<uint8_t> rgb = RgbSamples(bitmap);
  std::string out = "P6\n" + std::to_string(bitmap.Width()) + " " +
                    std::to_string(bitmap.Height()) + "\n255\n";
  out.append(rgb.begin(), rgb.end());
  WriteFileBytes(path, out);
}

void MakeTestPicture(TBitmap& bitmap, int width, int height) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  // A fixed seed makes every picture the same from run to run. The multiply-add wraps modulo 2^32,
  // which is defined behaviour for uint32_t.
  uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245 + 12345;
      // The first byte ramps from 0 at x = 0 to 255 at x = width - 1, and std::max keeps a
      // one-pixel-wide picture from dividing by zero. For example, width 5 and x = 2 give 2 * 255
      // / 4 = 127.
      row[x * 3] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
      row[x * 3 + 1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
      // Forms a checkerboard of 8 by 8 squares at 30 or 220. The top four noise bits add 0 to 15,
      // so the largest value is 235 and still fits a byte.
      row[x * 3 + 2] = static_cast<uint8_t>(((x / 8 + y / 8) % 2 ? 220 : 30) + (noise >> 28));
    }
  }
}
