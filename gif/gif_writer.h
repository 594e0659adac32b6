#pragma once

#include <cstdint>

#include "platform/core/streams.h"

// A stream that cuts what is written into data sub-blocks of the target.
// It is write-only: reading and seeking fail with "Invalid stream operation".
class TGIFStream : public TStream {
 public:
  explicit TGIFStream(TStream& target) : target_(target) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;

 protected:
  TStream& target_;
  uint8_t buffer_[256] = {};  // length byte and up to 255 data bytes
  int fill_ = 1;
};

// Writes every 255 bytes as one sub-block; Finish writes the shorter last
// one. No empty block is ever written here.
class TGIFWriter : public TGIFStream {
 public:
  using TGIFStream::TGIFStream;
  size_t Write(const void* buffer, size_t count) override;
  void WriteByte(uint8_t b) {
    buffer_[fill_++] = b;
    pending_ = true;
    if (fill_ == 256) FlushBlock();
  }
  void Finish() {
    if (pending_) FlushBlock();
  }

 private:
  void FlushBlock();
  bool pending_ = false;
};
