#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace testing_support {

// The sanitizers check some accesses through a pipe of their own, which
// fails too while no descriptor is left.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr bool kSanitizersNeedDescriptors = true;
#else
constexpr bool kSanitizersNeedDescriptors = false;
#endif
#else
constexpr bool kSanitizersNeedDescriptors = false;
#endif

// Uses up every descriptor the process may open while it lives: the limit
// comes down to just above the highest one open, and the gaps below are
// filled, so the next socket or file fails with "Too many open files".
class DescriptorsUsedUp {
 public:
  DescriptorsUsedUp() {
    getrlimit(RLIMIT_NOFILE, &old_);
    int highest = 2;
    if (DIR* dir = opendir("/proc/self/fd")) {
      while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') highest = std::max(highest, std::atoi(entry->d_name));
      }
      closedir(dir);
    }
    rlimit limit = old_;
    limit.rlim_cur = static_cast<rlim_t>(highest) + 1;
    setrlimit(RLIMIT_NOFILE, &limit);
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) filled_.push_back(fd);
  }
  ~DescriptorsUsedUp() {
    for (int fd : filled_) close(fd);
    setrlimit(RLIMIT_NOFILE, &old_);
  }
  DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
  DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

 private:
  rlimit old_{};
  std::vector<int> filled_;
};

}  // namespace testing_support
