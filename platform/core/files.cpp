/*
 * Wraps POSIX file calls in the run-time library's manner. A failure goes through Fail, which
 * raises EInOutError with the path and the strerror text, and Fd closes a descriptor on every exit
 * path. ReadFileBytes reads in 64 KiB chunks. WriteFileBytes hands whole-file writes to
 * ReplaceFile, while AppendFileBytes writes in place through WriteAll. FindFiles lists a folder
 * through MatchesMask, which splits a mask list and tests each mask with the backtracking
 * MatchOne.
 */
#include "platform/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/ascii_text.h"
#include "platform/core/exceptions.h"
#include "platform/core/replacing_file.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error_code) {
  throw EInOutError(what + " \"" + path + "\": " + SystemErrorText(error_code), error_code);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // After release the destructor does nothing, which lets WriteAll close the descriptor itself and
  // check the result.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void WriteAll(const std::string& path, int flags, const std::string& bytes) {
  Fd fd(::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0644));
  if (fd.get() < 0) Fail("Cannot create file", path, errno);
  size_t done = 0;
  // write may store fewer bytes than asked, so the loop resumes at done; on EINTR the same chunk
  // is tried again.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file", path, errno);
    }
    done += static_cast<size_t>(n);
  }
  // close can report a write error that shows up late, so its failure raises instead of being lost
  // in the destructor.
  if (::close(fd.release()) != 0) Fail("Cannot write file", path, errno);
}

bool MatchOne(const char* name, const char* mask) {
  // Iterative glob with backtracking to the last "*".
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*mask == '*') {
      star = mask++;
      // The star and the name position are remembered, and each later mismatch lets the star take
      // one more character. "a*c" against "abbc" tries the c at "bbc", then "bc", and matches at
      // "c".
      resume = name;
    } else if (*mask == '?' || (*mask && AsciiLower(*mask) == AsciiLower(*name))) {
      ++mask;
      ++name;
    } else if (star) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  return *mask == '\0';
}

}  // namespace

std::string SystemErrorText(int error_code) {
  char buf[256];
  // The GNU strerror_r returns a pointer that may be buf or a fixed text, so the string is built
  // from the return value.
  return strerror_r(error_code, buf, sizeof buf);
}

std::string ReadFileBytes(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail("Cannot open file", path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) Fail("Cannot read file", path, errno);
  // Opening a folder read-only succeeds, so the folder case is caught here and reported as EISDIR.
  if (S_ISDIR(st.st_mode)) Fail("Cannot read file", path, EISDIR);
  std::string bytes;
  // The size is only a hint for reserve; reading goes on until read returns 0, so files whose size
  // stat gives as 0 are still read in full.
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read file", path, errno);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  ReplaceFile(path, [&](TStream& file) { file.WriteBuffer(bytes.data(), bytes.size()); });
}

void AppendFileBytes(const std::string& path, const std::string& bytes) {
  WriteAll(path, O_CREAT | O_APPEND, bytes);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ForceDirectories(const std::string& path) {
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    // Each pass takes the path up to the next "/" after pos: "/a/b" gives "/a" then "/a/b", and
    // "a/b" gives "a" then "a/b".
    size_t next = path.find('/', pos + 1);
    partial = path.substr(0, next);
    pos = next;
    if (partial.empty() || partial == "/" || DirectoryExists(partial)) continue;
    // EEXIST is accepted because the folder can appear between the DirectoryExists check and
    // mkdir.
    if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) Fail("Cannot create folder", partial, errno);
  }
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string ExtractFileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFilePath(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileExt(const std::string& path) {
  std::string name = ExtractFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  std::string name = ExtractFileName(path);
  size_t dot = name.rfind('.');
  // The folder part is kept whole and only the name's last extension is replaced: "dir.v2/pic.gif"
  // with ".jpg" gives "dir.v2/pic.jpg". A name without a dot gets ext appended.
  std::string stem = path.substr(0, path.size() - name.size()) + (dot == std::string::npos ? name : name.substr(0, dot));
  return stem + ext;
}

bool MatchesMask(const std::string& file_name, const std::string& mask_list) {
  size_t start = 0;
  // The <= bound also visits an empty piece after the last ";", which matches nothing; start
  // passes the size only after the last piece.
  while (start <= mask_list.size()) {
    size_t end = mask_list.find(';', start);
    if (end == std::string::npos) end = mask_list.size();
    std::string mask = mask_list.substr(start, end - start);
    // "*.*" is compared as text first because MatchOne would need a dot in the name; "README"
    // matches only through this test.
    if (mask == "*.*" || (!mask.empty() && MatchOne(file_name.c_str(), mask.c_str()))) return true;
    start = end + 1;
  }
  return false;
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& mask_list) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return names;
  std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // FileExists on the full path drops folders and links whose target is missing. Sorting makes
    // the order independent of readdir.
    if (MatchesMask(name, mask_list) && FileExists(base + name)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}
