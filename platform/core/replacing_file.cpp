#include "platform/core/replacing_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace {

[[noreturn]] void Fail(const std::string& path, int error_code) {
  throw EInOutError("Cannot create file \"" + path + "\": " + SystemErrorText(error_code), error_code);
}

// The file a path finally names: symbolic links followed, also one that
// points at a file not there yet.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) return path;
    const std::string link(target, static_cast<size_t>(n));
    path = link.starts_with("/") ? link : ExtractFilePath(path) + link;
  }
  Fail(path, ELOOP);
}

// The mode open() would give a new file. The mask is read, not set and
// restored, since another thread may be creating a file meanwhile.
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 0644;
}

}  // namespace

void ReplaceFile(const std::string& path, const std::function<void(TStream&)>& write) {
  const std::string target = FollowLinks(path);
  const std::string folder = ExtractFilePath(target);
  std::string temporary = (folder.empty() ? "./" : folder) + ".mosaikum-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  try {
    TFileStream stream(path, fd);  // messages name the target, not the temporary file
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? st.st_mode & 07777 : NewFileMode();
    if (::fchmod(fd, mode) != 0) Fail(path, errno);
    write(stream);
    stream.Close();
    if (::rename(temporary.c_str(), target.c_str()) != 0) Fail(path, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}
