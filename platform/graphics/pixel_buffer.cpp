#include "platform/graphics/pixel_buffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

uint8_t* Allocate(size_t size) {
  if (size == 0) return nullptr;
  void* p;
  if (size >= 4 * kHugePage) {
    p = std::aligned_alloc(kHugePage, (size + kHugePage - 1) / kHugePage * kHugePage);
    if (p) madvise(p, size, MADV_HUGEPAGE);  // only a hint; fine to fail
  } else {
    p = std::malloc(size);
  }
  if (!p) throw std::bad_alloc();
  return static_cast<uint8_t*>(p);
}

}  // namespace

PixelBuffer::PixelBuffer(size_t size, Fill fill) : data_(Allocate(size)), size_(size) {
  if (fill == kZeroed && size > 0) std::memset(data_, 0, size);
}

PixelBuffer::~PixelBuffer() { std::free(data_); }

PixelBuffer::PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.size_, kUninitialised) {
  if (size_ > 0) std::memcpy(data_, other.data_, size_);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  if (this != &other) *this = PixelBuffer(other);
  return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  return *this;
}
