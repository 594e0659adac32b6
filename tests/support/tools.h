#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ToolResult {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// Runs an outside program (a validator or a peer's client) with the given
// arguments, no shell involved, and collects what it prints.
ToolResult RunTool(const std::vector<std::string>& argv, int timeout_seconds = 120);

// True when the program can be found on PATH.
bool HaveTool(const std::string& name);

// Skips the current test with a clear message when a tool is missing.
#define REQUIRE_TOOL(name)                                                        \
  do {                                                                            \
    if (!::testing_support::HaveTool(name))                                       \
      GTEST_SKIP() << "'" << (name) << "' is not installed; run scripts/install-deps.sh"; \
  } while (0)

}  // namespace testing_support
