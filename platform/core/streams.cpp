/*
 * Implements the stream operations once over the three virtual primitives Read, Write and Seek,
 * and puts two stores behind them: a string held in memory and a POSIX file descriptor. Size,
 * Position, ReadBuffer, WriteBuffer and CopyFrom reach the data only through those primitives, so
 * a subclass only has to move bytes and positions. TFileStream owns its descriptor until Close or
 * the destructor releases it. Its failures carry the path and the system's reason, while the base
 * raises EStreamError for short transfers.
 */
#include "platform/core/streams.h"

#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/files.h"

// The size is found by seeking to the end, and the old position is restored afterwards, so a
// caller in the middle of the stream keeps its place.
int64_t TStream::Size() {
  int64_t here = Position();
  int64_t end = Seek(0, SeekOrigin::End);
  SetPosition(here);
  return end;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, size_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EStreamError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // A count of 0 means the whole source: it is rewound first, so bytes before its current position
  // are copied too.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  char buf[65536];
  int64_t left = count;
  while (left > 0) {
    // Chunks are at most 64 KiB, so a count of 150000 moves 65536, 65536 and 18928 bytes. A source
    // that ends early makes ReadBuffer raise partway.
    size_t n = static_cast<size_t>(std::min<int64_t>(left, sizeof buf));
    source.ReadBuffer(buf, n);
    WriteBuffer(buf, n);
    left -= static_cast<int64_t>(n);
  }
  return count;
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
  if (position_ >= data_.size()) return 0;
  size_t n = std::min(count, data_.size() - position_);
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += n;
  return n;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  // A Seek past the end leaves a gap, which is filled with zero bytes before the write: at
  // position 10 in 4 bytes of data, 6 zeros are added.
  if (position_ > data_.size()) data_.resize(position_, '\0');
  size_t overlap = std::min(count, data_.size() - position_);
  // Overwrites the overlapping bytes and appends the rest: 5 bytes written at position 2 of 4
  // bytes replace 2 of them and grow the data to 7.
  data_.replace(position_, overlap, static_cast<const char*>(buffer), count);
  position_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = origin == SeekOrigin::Beginning ? 0
                 : origin == SeekOrigin::Current ? static_cast<int64_t>(position_)
                                                 : static_cast<int64_t>(data_.size());
  int64_t target = base + offset;
  // A target before the start is clamped to 0. One past the end is kept, and Read there returns 0.
  if (target < 0) target = 0;
  position_ = static_cast<size_t>(target);
  return target;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError("Stream size cannot be negative");
  data_.resize(static_cast<size_t>(size), '\0');
}

void TMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
  data_ = ReadFileBytes(path);
  position_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& path) const { WriteFileBytes(path, data_); }

TFileStream::TFileStream(const std::string& path, Mode mode) : path_(path) {
  int flags = mode == fmOpenRead ? O_RDONLY : mode == fmCreate ? (O_RDWR | O_CREAT | O_TRUNC) : O_RDWR;
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    int error = errno;
    throw EInOutError((mode == fmCreate ? "Cannot create file \"" : "Cannot open file \"") + path +
                          "\": " + SystemErrorText(error),
                      error);
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

void TFileStream::Close() {
  if (fd_ < 0) return;
  // The descriptor is marked closed before close() reports its result, so the destructor never
  // closes it a second time, even when Close raises.
  const int result = ::close(std::exchange(fd_, -1));
  if (result != 0) throw EInOutError("Cannot write file \"" + path_ + "\": " + SystemErrorText(errno), errno);
}

size_t TFileStream::Read(void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInOutError("Cannot read file \"" + path_ + "\": " + SystemErrorText(errno), errno);
    // At end of file the loop returns the shorter count, which ReadBuffer turns into its read
    // error.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInOutError("Cannot write file \"" + path_ + "\": " + SystemErrorText(errno), errno);
    done += static_cast<size_t>(n);
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin) {
  int whence = origin == SeekOrigin::Beginning ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  off_t at = ::lseek(fd_, offset, whence);
  if (at < 0) throw EInOutError("Cannot seek in file \"" + path_ + "\": " + SystemErrorText(errno), errno);
  return at;
}

void TFileStream::SetSize(int64_t size) {
  if (::ftruncate(fd_, size) != 0)
    throw EInOutError("Cannot set the size of file \"" + path_ + "\": " + SystemErrorText(errno), errno);
}
