/*
 * Shared helpers for the GIF tests: WatchedImage records every warning a picture reports, and Load
 * and Save move a picture to and from a string of bytes through a memory stream. AddFrame builds a
 * frame with a grey ramp palette from given indices. Hex and ToHex convert between spaced hex text
 * and bytes, and NoisePixels gives repeatable runs of random indices.
 */
#include "tests/gif/gif_test_support.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace gif_testing {

WatchedImage::WatchedImage() {
  image->OnGIFWarning = [this](TPersistent*, int, const std::string& message) { warnings.push_back(message); };
}

bool WatchedImage::Warned(const std::string& text) const {
  return std::find(warnings.begin(), warnings.end(), text) != warnings.end();
}

void Load(WatchedImage& watched, const std::string& bytes) {
  TMemoryStream stream;
  stream.WriteString(bytes);
  stream.SetPosition(0);
  watched.image->LoadFromStream(stream);
}

std::string Save(TGIFImage& image) {
  TMemoryStream stream;
  image.SaveToStream(stream);
  return stream.Bytes();
}

TGIFSubImage& AddFrame(TGIFImage& image, int width, int height, const std::vector<uint8_t>& pixels, int colors) {
  auto frame = std::make_unique<TGIFSubImage>(&image);
  for (int i = 0; i < colors; ++i) {
    // A ramp from black to white. With 4 colours the greys are 0, 85, 170 and 255, and each grey
    // is repeated into all three bytes.
    uint32_t grey = static_cast<uint32_t>(i * 255 / std::max(1, colors - 1));
    frame->ColorMap().Append(grey | grey << 8 | grey << 16);
  }
  frame->SetBounds(0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
  // The bounds are set first; the copy then writes pixels.size() bytes into Data().
  std::copy(pixels.begin(), pixels.end(), frame->Data());
  // The reference is taken before the move, since the frame itself stays at its address once the
  // list owns it.
  TGIFSubImage& ref = *frame;
  image.Images().AddItem(std::move(frame));
  return ref;
}

std::string Hex(const std::string& text) {
  std::string bytes;
  unsigned value = 0;
  int digits = 0;
  for (char c : text) {
    if (c == ' ') continue;
    // Each pair of hex digits makes one byte, and c | 0x20 makes letters lower case. A last
    // unpaired digit is dropped.
    value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
    if (++digits == 2) {
      bytes.push_back(static_cast<char>(value));
      value = 0;
      digits = 0;
    }
  }
  return bytes;
}

std::string ToHex(const std::string& bytes) {
  std::string text;
  char buf[4];
  for (unsigned char c : bytes) {
    // Only bytes after the first get a leading space.
    std::snprintf(buf, sizeof buf, text.empty() ? "%02X" : " %02X", c);
    text += buf;
  }
  return text;
}

std::vector<uint8_t> NoisePixels(size_t count, int colors, int max_run, uint32_t seed) {
  std::vector<uint8_t> pixels;
  pixels.reserve(count);
  uint32_t state = seed;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  // Each step draws an index and a run length from 1 to max_run, and the last run is cut at count;
  // the same seed always gives the same pixels.
  while (pixels.size() < count) {
    uint8_t value = static_cast<uint8_t>(next() % static_cast<uint32_t>(colors));
    size_t run = 1 + next() % static_cast<uint32_t>(max_run);
    for (size_t i = 0; i < run && pixels.size() < count; ++i) pixels.push_back(value);
  }
  return pixels;
}

}  // namespace gif_testing
