#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TBitmap;

// Plain picture files for comparing with outside tools: binary PPM (P6) and
// PGM (P5), 8 bits per sample.
struct Pixmap {
  int width = 0;
  int height = 0;
  int channels = 0;  // 1 grey, 3 red-green-blue
  std::vector<uint8_t> samples;
};

Pixmap ReadPnm(const std::string& path);
void WritePpm(const TBitmap& bitmap, const std::string& path);
// The bitmap's pixels as red-green-blue samples, for comparing with a Pixmap.
std::vector<uint8_t> RgbSamples(const TBitmap& bitmap);
// A 24-bit test picture with gradients, edges and some noise.
void MakeTestPicture(TBitmap& bitmap, int width, int height);
