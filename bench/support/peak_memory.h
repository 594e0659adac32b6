#pragma once

#include <sys/resource.h>

#include <fstream>
#include <string>

// Resident memory of the benchmark programs, from /proc/self/status.
namespace bench {

// A field of the status file ("VmRSS", "VmHWM"), in kilobytes; -1 if absent.
inline long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// The highest peak of the helper programs run and ended so far (the
// metafile drawer), in kilobytes.
inline long HelperPeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// Lowers the peak (VmHWM) to what is resident now, so the next reading is
// the peak of what follows.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
