#pragma once

#include <cstdint>
#include <memory>

// One fixed-size block of a socket's send queue: bytes are appended at the
// write position and taken from the read position; an emptied block starts
// again from its beginning.
class TBuffer {
 public:
  explicit TBuffer(int Size);  // 0 or less gives 1514

  int Append(const void* Data, int Len);        // bytes stored (0 when full)
  const uint8_t* UnreadPart(int& Len) const;    // read position and unread count
  int Consume(int Len);                         // bytes taken
  void SetSize(int Size);                       // keeps the stored bytes
  int Size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  int size_;
  int write_count_ = 0;
  int read_count_ = 0;
};
