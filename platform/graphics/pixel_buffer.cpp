#include "platform/graphics/pixel_buffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/core/exceptions.h"

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kLarge = 4 * kHugePage;
// A kept block stays resident while it waits: larger ones (a huge picture's)
// go back, so no use holds more than this beyond the pixels it works on.
constexpr size_t kLargestSpare = size_t(64) << 20;

size_t Rounded(size_t size) { return (size + kHugePage - 1) / kHugePage * kHugePage; }

// One freed large block is kept for the next picture of about its size:
// pictures are handled one after another, and fresh memory from the system
// must first be cleared by it. Its size is the one it was asked for: a
// zeroed block from calloc has no rounded tail to hand out.
std::mutex spare_lock;
void* spare = nullptr;
size_t spare_size = 0;

[[noreturn]] void OutOfMemory(size_t size) {
  throw EOutOfResources("Not enough memory for a picture of " + std::to_string(size) + " bytes");
}

// Zeroed memory comes from calloc, which hands out pages the kernel has not
// committed yet: a decoder that writes only part of a huge picture (a few
// runs of a tiny run-length file) then costs only the pages it touches.
uint8_t* AllocateZeroed(size_t size) {
  if (size == 0) return nullptr;
  void* p = std::calloc(size, 1);
  if (!p) OutOfMemory(size);
  return static_cast<uint8_t*>(p);
}

uint8_t* AllocateUninitialised(size_t size) {
  if (size == 0) return nullptr;
  void* p = nullptr;
  if (size >= kLarge) {
    const size_t rounded = Rounded(size);
    {
      std::lock_guard<std::mutex> hold(spare_lock);
      if (spare && spare_size >= size && spare_size / 2 <= size) {
        p = std::exchange(spare, nullptr);
        spare_size = 0;
      }
    }
    if (!p) {
      p = std::aligned_alloc(kHugePage, rounded);
      if (p) madvise(p, rounded, MADV_HUGEPAGE);  // only a hint; fine to fail
    }
  } else {
    p = std::malloc(size);
  }
  if (!p) OutOfMemory(size);
  return static_cast<uint8_t*>(p);
}

void Release(uint8_t* data, size_t size) {
  if (data && size >= kLarge && Rounded(size) <= kLargestSpare) {
    std::lock_guard<std::mutex> hold(spare_lock);
    std::free(spare);
    spare = data;
    spare_size = size;
    return;
  }
  std::free(data);
}

}  // namespace

PixelBuffer::PixelBuffer(size_t size, Fill fill)
    : data_(fill == kZeroed ? AllocateZeroed(size) : AllocateUninitialised(size)), size_(size) {}

PixelBuffer::~PixelBuffer() { Release(data_, size_); }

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
