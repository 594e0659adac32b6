/*
 * Finds the folder for scratch files and opens a file there that has no name. Where the file
 * system cannot make unnamed files, it falls back to a named file that is unlinked at once.
 */
#include "platform/core/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' && DirectoryExists(folder) ? folder : "/tmp";
}

std::FILE* OpenAnonymousFile() {
  const std::string folder = TemporaryFolder();
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string path = folder + "/mosaikum-XXXXXX";
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(path.c_str());
  }
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "w+b");
  if (file == nullptr) {
    // errno is saved before close() can change it, so the message gives the cause of the failed
    // open, mkostemp or fdopen.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    throw EInOutError("Cannot make a temporary file in \"" + folder + "\": " + SystemErrorText(error), error);
  }
  return file;
}
