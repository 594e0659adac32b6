#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/exceptions.h"

// The class library's streams: a byte source and sink with a position.
// ReadBuffer and WriteBuffer move exactly the count asked or raise.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

enum class SeekOrigin { Beginning, Current, End };

class TStream {
 public:
  virtual ~TStream() = default;
  // Move up to `count` bytes; return how many moved.
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, SeekOrigin::Beginning); }
  int64_t Size();
  // Cuts the stream to `size` bytes or lengthens it with zeros; the position
  // stays where it was. Streams that cannot change size raise EStreamError.
  virtual void SetSize(int64_t size);

  void ReadBuffer(void* buffer, size_t count);         // raises "Stream read error"
  void WriteBuffer(const void* buffer, size_t count);  // raises "Stream write error"
  void WriteString(const std::string& bytes) { WriteBuffer(bytes.data(), bytes.size()); }
  // Copies `count` bytes from `source` (all of it from its start when count is 0).
  int64_t CopyFrom(TStream& source, int64_t count);
};

// A growable block of memory.
class TMemoryStream : public TStream {
 public:
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;

  const std::string& Bytes() const { return data_; }
  std::string& Bytes() { return data_; }
  void Clear();
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

 private:
  std::string data_;
  size_t position_ = 0;
};

// A file opened for reading, or created (truncated) for writing. Failures
// raise EInOutError naming the path.
class TFileStream : public TStream {
 public:
  enum Mode { fmOpenRead, fmCreate, fmOpenReadWrite };
  TFileStream(const std::string& path, Mode mode);
  // Takes over an open descriptor; `path` is the name its messages give.
  TFileStream(const std::string& path, int fd) : path_(path), fd_(fd) {}
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;
  const std::string& FileName() const { return path_; }
  // Closes the file now; a failure (a full disk the kernel reports only
  // here) raises EInOutError.
  void Close();

 private:
  std::string path_;
  int fd_ = -1;
};
