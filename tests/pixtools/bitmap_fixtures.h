#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "platform/graphics/bitmap.h"

// A bitmap whose pixels all differ in a way a test can check.
inline std::unique_ptr<TBitmap> NoiseBitmap(int width, int height, TPixelFormat format, uint32_t seed) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetSize(width, height);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, static_cast<TColor>(random() & 0xFFFFFF));
  return bitmap;
}

// Pixel (x, y) has red x and green y.
inline std::unique_ptr<TBitmap> CoordinateBitmap(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7));
  return bitmap;
}
