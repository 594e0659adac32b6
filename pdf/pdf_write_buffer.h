#pragma once

#include <cstdint>
#include <string>

#include "platform/core/streams.h"

// A write-only stream that gathers the many small pieces of a PDF file and
// passes them on to the target in large blocks. Position() counts what was
// written through it, so offsets stay right without flushing. Flush() must
// be called at the end; what is still buffered when it goes is dropped.
class TPdfWriteBuffer : public TStream {
 public:
  explicit TPdfWriteBuffer(TStream& target);
  size_t Read(void* buffer, size_t count) override;  // reads nothing
  size_t Write(const void* buffer, size_t count) override;
  // Only the current position can be asked; any other seek raises.
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void Flush();

 private:
  static constexpr size_t kBlock = 64 * 1024;
  static constexpr size_t kDirect = 8 * 1024;
  TStream& target_;
  int64_t position_;
  std::string pending_;
};
