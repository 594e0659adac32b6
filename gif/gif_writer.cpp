/*
 * Makes reading and seeking fail on a sub-block stream. The writer passes bytes on one at a time,
 * so each block of 255 is flushed as soon as it fills.
 */
#include "gif/gif_writer.h"

#include "gif/gif_exception.h"

size_t TGIFStream::Read(void*, size_t) { throw Exception(GIFString(sInvalidStreamOperation)); }
size_t TGIFStream::Write(const void*, size_t) { throw Exception(GIFString(sInvalidStreamOperation)); }
int64_t TGIFStream::Seek(int64_t, SeekOrigin) { throw Exception(GIFString(sInvalidStreamOperation)); }

size_t TGIFWriter::Write(const void* buffer, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  for (size_t i = 0; i < count; ++i) WriteByte(p[i]);
  return count;
}

void TGIFWriter::FlushBlock() {
  // Slot 0 holds the length byte, and fill_ counts it too, so a full fill_ of 256 writes a length
  // of 255.
  buffer_[0] = static_cast<uint8_t>(fill_ - 1);
  target_.WriteBuffer(buffer_, static_cast<size_t>(fill_));
  fill_ = 1;
  pending_ = false;
}
