#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/core/files.h"

namespace testing_support {

// The desktop's opener (xdg-open) as a test wants it, first on the PATH
// while this lives: it notes the argument it got in `asked` beside itself
// and ends with `exit_code` (3: no program for the file is installed).
class DesktopOpener {
 public:
  DesktopOpener(const std::string& folder, int exit_code)
      : folder_(folder), old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    SetExitCode(exit_code);
    setenv("PATH", (folder_ + ":" + old_path_).c_str(), 1);
  }
  ~DesktopOpener() { setenv("PATH", old_path_.c_str(), 1); }
  DesktopOpener(const DesktopOpener&) = delete;
  DesktopOpener& operator=(const DesktopOpener&) = delete;

  void SetExitCode(int exit_code) {
    const std::string opener = folder_ + "/xdg-open";
    WriteFileBytes(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/asked\"\nexit " +
                               std::to_string(exit_code) + "\n");
    chmod(opener.c_str(), 0755);
  }
  // What the opener was last asked to open.
  std::string Asked() const { return FileExists(folder_ + "/asked") ? ReadFileBytes(folder_ + "/asked") : ""; }

 private:
  std::string folder_;
  std::string old_path_;
};

}  // namespace testing_support
