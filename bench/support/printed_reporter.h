#pragma once

#include <cstdio>
#include <string>

#include "gallery/run/run_reporter.h"

// What the build run reports, printed among the benchmark's figures.
namespace bench {

class PrintedReporter : public TRunReporter {
 public:
  void Message(const std::string& text) override { std::printf("  (message: %s)\n", text.c_str()); }
};

}  // namespace bench
