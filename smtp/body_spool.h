#pragma once

// Body lines a program hands over one at a time, kept in an anonymous
// temporary file (OpenAnonymousFile: in TMPDIR) instead of memory until they
// are sent: a body of any size needs only the file's buffers. The file has
// no name, so it goes when the spool is destroyed, or with the process,
// however the send ends.

#include <cstdio>
#include <string>

class TBodySpool {
 public:
  // Raises EInOutError when no temporary file can be made.
  TBodySpool();
  ~TBodySpool();
  TBodySpool(const TBodySpool&) = delete;
  TBodySpool& operator=(const TBodySpool&) = delete;

  // A line without a line break; a full disk raises EInOutError.
  void Add(const std::string& line);
  // Whether a line added so far needs quoted-printable.
  bool NeedsQuotedPrintable() const { return needs_quoting_; }
  // Ends the adding: the reading starts at the first line.
  void Rewind();
  // The next line; false after the last. A read failure raises EInOutError.
  bool Next(std::string& line);

 private:
  [[noreturn]] void Fail(const char* what) const;

  std::FILE* file_ = nullptr;
  bool needs_quoting_ = false;
  char* read_buffer_ = nullptr;  // getdelim's
  size_t read_capacity_ = 0;
};
