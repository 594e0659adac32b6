#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif/gif_image.h"

namespace gif_testing {

// A picture whose warnings are collected.
struct WatchedImage {
  WatchedImage();
  std::unique_ptr<TGIFImage> image = std::make_unique<TGIFImage>();
  std::vector<std::string> warnings;
  bool Warned(const std::string& text) const;
};

// Loads GIF bytes into a watched picture (exceptions pass).
void Load(WatchedImage& watched, const std::string& bytes);
std::string Save(TGIFImage& image);

// A frame of the given size and pixels with a local table of `colors`
// greys, added to the picture.
TGIFSubImage& AddFrame(TGIFImage& image, int width, int height, const std::vector<uint8_t>& pixels, int colors);

// Bytes from a text of hexadecimal pairs ("47 49 46").
std::string Hex(const std::string& text);
std::string ToHex(const std::string& bytes);

// Deterministic pseudo-random pixels below `colors`, in runs of up to `max_run`.
std::vector<uint8_t> NoisePixels(size_t count, int colors, int max_run, uint32_t seed);

}  // namespace gif_testing
