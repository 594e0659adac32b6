/*
 * Checks that the Winsock binding starts Winsock once however often it is loaded, undoes that on
 * unload, and that asking for the machine name loads it.
 */
#include <gtest/gtest.h>

#include "platform/winsock/winsock.h"
#include "socket/winsock_binding.h"
#include "tests/support/tools.h"

namespace {

TEST(WinsockBinding, StartsOnceAndCleansUpOnUnload) {
  // Unloading first gives a known base count, whatever earlier tests left loaded.
  UnloadWinsock();
  const int base = winsock::WinsockStartCount();
  LoadWinsock();
  LoadWinsock();
  EXPECT_TRUE(WinsockLoaded());
  EXPECT_EQ(winsock::WinsockStartCount(), base + 1);
  UnloadWinsock();
  EXPECT_FALSE(WinsockLoaded());
  EXPECT_EQ(winsock::WinsockStartCount(), base);
  EXPECT_EQ(LiveSocketCount, 0);
}

TEST(WinsockBinding, LocalMachineNameIsTheSystemsHostName) {
  REQUIRE_TOOL("hostname");
  const auto result = testing_support::RunTool({"hostname"});
  ASSERT_EQ(result.exit_code, 0);
  std::string expected = result.output;
  while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
  EXPECT_EQ(LocalMachineName(), expected);
  EXPECT_TRUE(WinsockLoaded());  // asking for the name starts Winsock
  UnloadWinsock();
}

}  // namespace
