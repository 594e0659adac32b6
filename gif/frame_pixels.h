#pragma once

#include <cstdint>
#include <memory>

// A frame's colour indices as its image data gave them. Only the pixels the
// data reached are stored, in stream order (an interlaced frame's rows in
// their four passes); every other pixel reads as one fill index. So a frame
// that claims far more pixels than its data holds costs what the data holds.
// Copies share the stored bytes until one of them is changed.
class TFramePixels {
 public:
  // A frame of width x height pixels, all 0, nothing stored.
  void Reset(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  int64_t Count() const { return int64_t{width_} * height_; }

  // Decoding: room for `count` pixels in stream order (kept as they are when
  // the room grows); then how many the data reached and what the others hold.
  uint8_t* Reserve(int64_t count);
  void Reached(int64_t count, uint8_t fill, bool interlaced);
  // Keeps only the top-left width x height pixels in view.
  void Clip(int width, int height);

  // Row y: a pointer into the store when it holds the whole row, else
  // `scratch` (Width() bytes) filled with it.
  const uint8_t* Row(int y, uint8_t* scratch) const;
  // Every pixel row by row in a buffer of this frame's own, for changes.
  uint8_t* Writable();

 private:
  struct Store;
  std::shared_ptr<Store> store_;
  int width_ = 0;
  int height_ = 0;
};
