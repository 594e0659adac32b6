/*
 * Gives the program folder: either the folder set through SetAppPathOverride or the folder of
 * /proc/self/exe. The function-local static in Override is the one state that all three functions
 * share.
 */
#include "platform/core/app_path.h"

#include <unistd.h>

#include <climits>

namespace {

std::string& Override() {
  static std::string folder;
  return folder;
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string AppPath() { return Override().empty() ? ExecutableFolder() : Override(); }

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  // readlink adds no terminating NUL, so n sets the string's length. A failure gives the current
  // folder, "./".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string exe(buf, static_cast<size_t>(n));
  return WithSlash(exe.substr(0, exe.rfind('/')));
}

void SetAppPathOverride(const std::string& folder) {
  Override() = folder.empty() ? std::string() : WithSlash(folder);
}
