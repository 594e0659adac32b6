/*
 * Gathers small writes and forwards them in blocks, while large writes bypass the buffer.
 */
#include "pdf/pdf_write_buffer.h"

// Starting from the target's position keeps Position() absolute, so it works as an offset into the
// file.
TPdfWriteBuffer::TPdfWriteBuffer(TStream& target) : target_(target), position_(target.Position()) {
  pending_.reserve(kBlock);
}

size_t TPdfWriteBuffer::Read(void*, size_t) { return 0; }

size_t TPdfWriteBuffer::Write(const void* buffer, size_t count) {
  const bool direct = count >= kDirect;  // picture data: no copy through the buffer
  // Pending bytes go out before a direct write so that the target keeps the bytes in order.
  if (direct || pending_.size() + count > kBlock) Flush();
  if (direct)
    target_.WriteBuffer(buffer, count);
  else
    pending_.append(static_cast<const char*>(buffer), count);
  position_ += static_cast<int64_t>(count);
  return count;
}

int64_t TPdfWriteBuffer::Seek(int64_t offset, SeekOrigin origin) {
  // Only Seek(0, Current) is allowed, since nothing already passed on can be reread or rewritten.
  if (offset != 0 || origin != SeekOrigin::Current) throw EStreamError("Stream seek error");
  return position_;
}

void TPdfWriteBuffer::Flush() {
  if (pending_.empty()) return;
  target_.WriteBuffer(pending_.data(), pending_.size());
  pending_.clear();
}
