#pragma once

#include <cstdint>

#include "platform/core/streams.h"

// A destination that keeps no bytes and only counts them: the quality loop
// needs the size of each encoding, not its data.
class TByteCountStream : public TStream {
 public:
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;

  int64_t Count() const { return size_; }
  void Clear() { size_ = position_ = 0; }

 private:
  int64_t size_ = 0;
  int64_t position_ = 0;
};
