/*
 * Keeps a frame's colour indices in a shared, lazily made block that holds only the bytes the
 * image data reached. Decoding calls Reserve for room, writes through the returned pointer, then
 * calls Reached to record the count and the fill index. Row rebuilds any row from those bytes, and
 * Writable expands them into a full row-by-row buffer owned by this object alone. A store records
 * the width and height in force when it was made, so a later Clip narrows the view without moving
 * data.
 */
#include "gif/frame_pixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gif/gif_exception.h"
#include "gif/gif_io.h"

struct TFramePixels::Store {
  Store(int stride, int rows) : stride(stride), rows(rows) {}
  ~Store() { std::free(bytes); }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  uint8_t* bytes = nullptr;
  int64_t capacity = 0;
  int64_t stored = 0;  // bytes of data, from the start in stream order
  int stride;          // width and height of the frame the data was laid out for
  int rows;
  bool interlaced = false;
  uint8_t fill = 0;
};

void TFramePixels::Reset(int width, int height) {
  store_.reset();
  width_ = width;
  height_ = height;
}

uint8_t* TFramePixels::Reserve(int64_t count) {
  // Writing into a shared store would change the other copies, so a fresh empty one is made, laid
  // out for the current size.
  if (!store_ || store_.use_count() > 1) store_ = std::make_shared<Store>(width_, height_);
  Store& s = *store_;
  if (count > s.capacity) {
    // Large blocks grow by remapping, without a copy.
    auto* grown = static_cast<uint8_t*>(std::realloc(s.bytes, static_cast<size_t>(count)));
    if (!grown) throw GIFException(sDIBAllocFailed);
    s.bytes = grown;
    s.capacity = count;
  }
  return s.bytes;
}

void TFramePixels::Reached(int64_t count, uint8_t fill, bool interlaced) {
  Reserve(0);
  Store& s = *store_;
  // Example: capacity 1000 and count 900 give stored 900 with 100 bytes of slack, so the block
  // shrinks to 900.
  s.stored = std::min(count, s.capacity);
  s.fill = fill;
  s.interlaced = interlaced;
  // A few bytes of slack are not worth a call to the allocator.
  if (s.capacity - s.stored <= 64) return;
  if (s.stored == 0) {
    std::free(s.bytes);
    s.bytes = nullptr;
  } else if (auto* shrunk = static_cast<uint8_t*>(std::realloc(s.bytes, static_cast<size_t>(s.stored)))) {
    s.bytes = shrunk;
  }
  s.capacity = s.stored;
}

void TFramePixels::Clip(int width, int height) {
  width_ = std::min(width_, width);
  height_ = std::min(height_, height);
}

const uint8_t* TFramePixels::Row(int y, uint8_t* scratch) const {
  if (!store_) {
    std::memset(scratch, 0, static_cast<size_t>(width_));
    return scratch;
  }
  const Store& s = *store_;
  const int64_t start = int64_t{s.interlaced ? InterlacedStreamRow(y, s.rows) : y} * s.stride;
  // Example: stride 10 and stored 25, with the row starting at 20: 5 bytes are copied and 5
  // filled; a start past stored gives a row of fill only.
  if (start + width_ <= s.stored) return s.bytes + start;
  const int64_t have = std::clamp<int64_t>(s.stored - start, 0, width_);
  if (have > 0) std::memcpy(scratch, s.bytes + start, static_cast<size_t>(have));
  std::memset(scratch + have, s.fill, static_cast<size_t>(width_ - have));
  return scratch;
}

uint8_t* TFramePixels::Writable() {
  const int64_t count = Count();
  if (count == 0) return nullptr;
  // An unshared store that already holds the whole frame row by row is returned as it is.
  if (store_ && store_.use_count() == 1 && !store_->interlaced && store_->stride == width_ &&
      store_->stored == count)
    return store_->bytes;
  auto whole = std::make_shared<Store>(width_, height_);
  whole->bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count)));
  if (!whole->bytes) throw GIFException(sDIBAllocFailed);
  whole->capacity = whole->stored = count;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = whole->bytes + int64_t{y} * width_;
    // Row fills partial rows directly in the destination, so only whole rows need copying; store_
    // is replaced only after the loop because Row reads from it.
    const uint8_t* from = Row(y, row);
    if (from != row) std::memcpy(row, from, static_cast<size_t>(width_));
  }
  store_ = std::move(whole);
  return store_->bytes;
}
