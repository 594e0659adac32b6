/*
 * Counts written bytes the way a file would grow: the size is the furthest position reached.
 */
#include "gallery/run/byte_count_stream.h"

#include <algorithm>

size_t TByteCountStream::Read(void*, size_t) { return 0; }

size_t TByteCountStream::Write(const void*, size_t count) {
  position_ += static_cast<int64_t>(count);
  size_ = std::max(size_, position_);
  return count;
}

int64_t TByteCountStream::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t base = origin == SeekOrigin::Beginning ? 0
                       : origin == SeekOrigin::Current ? position_
                                                       : size_;
  // Seeking before the start clamps to 0; writing 10, seeking to 4 and writing 3 leaves Count at
  // 10.
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}
