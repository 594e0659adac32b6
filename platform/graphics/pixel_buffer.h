#pragma once

#include <cstddef>
#include <cstdint>

// The memory of a bitmap's pixels. Large buffers are asked for in huge
// pages, the last large one freed is kept for the next picture, and a buffer
// that its maker fills completely is not cleared first: for a 12-megapixel
// picture, fresh memory and clearing cost as much as a fifth of decoding it.
// A zeroed buffer is never cleared by hand either: it comes from memory the
// kernel has not committed, so a tiny file that claims a huge picture costs
// only the pages its decoder really writes.
class PixelBuffer {
 public:
  enum Fill { kZeroed, kUninitialised };
  PixelBuffer() = default;
  PixelBuffer(size_t size, Fill fill);
  ~PixelBuffer();
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer& operator=(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  uint8_t& operator[](size_t i) { return data_[i]; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
