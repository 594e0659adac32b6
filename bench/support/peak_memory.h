#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

// Resident memory of the benchmark programs, from /proc/self/status.
namespace bench {

// A field of a status file ("VmRSS", "VmHWM"), in kilobytes; -1 if absent.
inline long StatusKilobytes(const std::string& field, const std::string& status_file = "/proc/self/status") {
  std::ifstream status(status_file);
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// The highest peak of the helper programs run so far (the metafile drawer),
// ended or still kept by a thread for its next drawing, in kilobytes.
inline long HelperPeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  long peak = usage.ru_maxrss;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream children(task.path() / "children");
    for (long pid; children >> pid;)
      peak = std::max(peak, StatusKilobytes("VmHWM", "/proc/" + std::to_string(pid) + "/status"));
  }
  return peak;
}

// Lowers the peak (VmHWM) to what is resident now, so the next reading is
// the peak of what follows.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
