/*
 * A fixed block: Append copies at most the free room, Consume moves the read position, and both
 * clip negative lengths to 0.
 */
#include "socket/wsock_buf.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kDefaultSize = 1514;
}

TBuffer::TBuffer(int Size) : size_(Size > 0 ? Size : kDefaultSize) { data_ = std::make_unique<uint8_t[]>(size_); }

int TBuffer::Append(const void* Data, int Len) {
  // With size 1514 and 1500 bytes stored, an Append of 100 stores 14 and returns 14.
  const int n = std::max(0, std::min(Len, size_ - write_count_));
  if (n > 0) std::memcpy(data_.get() + write_count_, Data, n);
  write_count_ += n;
  return n;
}

const uint8_t* TBuffer::UnreadPart(int& Len) const {
  Len = write_count_ - read_count_;
  return data_.get() + read_count_;
}

int TBuffer::Consume(int Len) {
  const int n = std::max(0, std::min(Len, write_count_ - read_count_));
  read_count_ += n;
  // Once emptied, both positions return to 0, so the whole block is free again.
  if (read_count_ == write_count_) read_count_ = write_count_ = 0;
  return n;
}

void TBuffer::SetSize(int Size) {
  // The new block must hold what is stored.
  const int size = std::max(Size > 0 ? Size : kDefaultSize, write_count_);
  auto data = std::make_unique<uint8_t[]>(size);
  std::memcpy(data.get(), data_.get(), write_count_);
  data_ = std::move(data);
  size_ = size;
}
