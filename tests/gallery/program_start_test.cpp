#include <gtest/gtest.h>

#include <string>

#include "tests/support/tools.h"

namespace {

using testing_support::RunTool;

// Starts the program on a virtual display, waits (at most ten seconds) for
// its first window (the start screen, captioned "Mosaikum"), then asks it to end as a session does. The tests run
// offscreen; the program gets the display.
const char kStartAndEnd[] = R"(
QT_QPA_PLATFORM=xcb "$1" & pid=$!
i=0
while [ $i -lt 100 ]; do
  if xwininfo -root -tree | grep -F -q "$2"; then echo "window shown"; break; fi
  if ! kill -0 $pid 2>/dev/null; then echo "ended by itself"; break; fi
  sleep 0.1
  i=$((i + 1))
done
kill -TERM $pid 2>/dev/null
wait $pid
echo "exit $?"
)";

TEST(Program, ShowsTheStartScreenAndEndsCleanlyWhenAsked) {
  REQUIRE_TOOL("xvfb-run");
  REQUIRE_TOOL("xwininfo");
  const auto result = RunTool({"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c", kStartAndEnd, "sh",
                               MOSAIKUM_PROGRAM, "\"Mosaikum\""},
                              60);
  EXPECT_NE(result.output.find("window shown"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("exit 0"), std::string::npos) << result.output;
  EXPECT_EQ(result.exit_code, 0) << result.output;
}

}  // namespace
