/*
 * Makes repeatable test pictures and reads facts back from written JPEGs. Paint fills a 24-bit
 * bitmap with a gradient or fixed-seed noise, the two writers save it as JPEG or BMP,
 * ReadJpegFacts asks djpeg and identify about a file, and Shown reads back what a picture control
 * displays.
 */
#include "tests/gallery/test_pictures.h"

#include <QLabel>
#include <sstream>

#include "platform/forms/static_controls.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "tests/support/tools.h"

using testing_support::RunTool;

namespace {

void Paint(TBitmap& bitmap, int width, int height, bool noise) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  // The fixed seed gives the same noise on every call.
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x, row += 3) {
      seed = seed * 1664525u + 1013904223u;
      // Gradient values stay below 255: with width 640, x = 639 gives 639 * 255 / 640 = 254.
      row[0] = noise ? static_cast<uint8_t>(seed >> 24) : static_cast<uint8_t>(x * 255 / width);
      row[1] = noise ? static_cast<uint8_t>(seed >> 16) : static_cast<uint8_t>(y * 255 / height);
      row[2] = noise ? static_cast<uint8_t>(seed >> 8) : 128;
    }
  }
}

}  // namespace

void WriteTestJpeg(const std::string& path, int width, int height, bool noise) {
  TBitmap bitmap;
  Paint(bitmap, width, height, noise);
  TJPEGImage jpeg;
  jpeg.Assign(bitmap);
  jpeg.SaveToFile(path);
}

void WriteTestBmp(const std::string& path, int width, int height) {
  TBitmap bitmap;
  Paint(bitmap, width, height, false);
  bitmap.SaveToFile(path);
}

JpegFacts ReadJpegFacts(const std::string& path) {
  JpegFacts facts;
  // djpeg's PNM header: "P6\n<width> <height>\n255\n".
  std::istringstream header(RunTool({"djpeg", "-pnm", path}).output);
  std::string magic;
  header >> magic >> facts.width >> facts.height;
  std::istringstream quality(RunTool({"identify", "-format", "%Q", path}).output);
  // If a tool gives no number, the field reads 0, so size and quality checks fail rather than
  // pass.
  quality >> facts.quality;
  return facts;
}

QImage Shown(TImage& image) { return static_cast<QLabel*>(image.Widget())->pixmap().toImage(); }
