#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ToolResult {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// Runs an outside program (a validator or a peer's client) with the given
// arguments, no shell involved, and collects what it prints. A bare program
// name is looked up as FindTool does.
ToolResult RunTool(const std::vector<std::string>& argv, int timeout_seconds = 120);

// The program's full path: found on PATH, or in /usr/sbin or /sbin, where
// servers live that not every user has on PATH. Empty when it is missing.
std::string FindTool(const std::string& name);
bool HaveTool(const std::string& name);

// True in CI (CI=true or another value than 0 or false), which installs every tool and locale the tests use:
// there something missing is a fault of the setup, not a reason to skip.
bool InCi();

// Ends the current test (or the helper it is used in) because `what` is
// missing: it fails in CI and skips with the message elsewhere.
#define MISSING_PREREQUISITE(what)                                                          \
  do {                                                                                      \
    if (::testing_support::InCi())                                                          \
      GTEST_FAIL() << what << " is missing, though CI installs everything (scripts/install-deps.sh)"; \
    GTEST_SKIP() << what << " is missing; run scripts/install-deps.sh";                    \
  } while (0)

// Skips the current test (fails it in CI) when a tool is missing.
#define REQUIRE_TOOL(name)                                                          \
  do {                                                                              \
    if (!::testing_support::HaveTool(name)) MISSING_PREREQUISITE("'" << (name) << "'"); \
  } while (0)

}  // namespace testing_support
