/*
 * Keeps body lines in an anonymous file. Add writes each line with a "\n" and remembers whether
 * any line needs quoted-printable, Rewind flushes and returns to the start, and Next reads the
 * lines back in order.
 */
#include "smtp/body_spool.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/temporary_file.h"
#include "smtp/quoted_printable.h"

TBodySpool::TBodySpool() : file_(OpenAnonymousFile()) {}

TBodySpool::~TBodySpool() {
  if (file_ != nullptr) std::fclose(file_);
  // getdelim's buffer is released with free because getdelim allocates it with malloc.
  std::free(read_buffer_);
}

void TBodySpool::Fail(const char* what) const {
  // errno is saved first, because building the message may change it.
  const int error = errno;
  throw EInOutError(std::string(what) + ": " + SystemErrorText(error), error);
}

void TBodySpool::Add(const std::string& line) {
  needs_quoting_ = needs_quoting_ || LineNeedsQuotedPrintable(line);
  // A line holds no line break, so "\n" ends it; NUL bytes stay as they are.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF)
    Fail("Cannot write the message body's temporary file");
}

void TBodySpool::Rewind() {
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0)
    Fail("Cannot write the message body's temporary file");
}

bool TBodySpool::Next(std::string& line) {
  const ssize_t count = getdelim(&read_buffer_, &read_capacity_, '\n', file_);
  if (count <= 0) {
    if (std::ferror(file_)) Fail("Cannot read the message body's temporary file");
    return false;  // only after the last line's "\n"
  }
  // The length minus one drops the "\n" that Add wrote; using the count rather than a terminator
  // keeps embedded NUL bytes.
  line.assign(read_buffer_, static_cast<size_t>(count) - 1);
  return true;
}
