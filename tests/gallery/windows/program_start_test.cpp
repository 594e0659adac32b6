#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

namespace {

using testing_support::RunTool;

// Starts the program on a virtual display, waits (at most half a minute) for
// its first window (the start screen, captioned "Mosaikum"), then asks it to
// end as a session does. The tests run offscreen; the program gets the
// display. The display server picks a free display number itself and
// writes it once it takes connections: a number chosen beforehand may be
// taken by another server starting at the same moment.
const char kStartAndEnd[] = R"sh(
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$3" 2>/dev/null & server=$!
i=0
while [ ! -s "$3" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$3" ] || { echo "no display"; kill $server; exit 1; }
export DISPLAY=":$(cat "$3")"
QT_QPA_PLATFORM=xcb "$1" & pid=$!
i=0
while [ $i -lt 300 ]; do
  if xwininfo -root -tree | grep -F -q "$2"; then echo "window shown"; break; fi
  if ! kill -0 $pid 2>/dev/null; then echo "ended by itself"; break; fi
  sleep 0.1
  i=$((i + 1))
done
kill -TERM $pid 2>/dev/null
wait $pid
status=$?
kill $server
wait $server
echo "exit $status"
)sh";

TEST(Program, ShowsTheStartScreenAndEndsCleanlyWhenAsked) {
  REQUIRE_TOOL("Xvfb");
  REQUIRE_TOOL("xwininfo");
  testing_support::TempDir dir;
  const auto result =
      RunTool({"sh", "-c", kStartAndEnd, "sh", MOSAIKUM_PROGRAM, "\"Mosaikum\"", dir.File("display")}, 90);
  EXPECT_NE(result.output.find("window shown"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("exit 0"), std::string::npos) << result.output;
  EXPECT_EQ(result.exit_code, 0) << result.output;
}

}  // namespace
