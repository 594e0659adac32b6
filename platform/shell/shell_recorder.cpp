/*
 * Holds the installed recorder in one static; installing swaps in the new one and returns the old.
 */
#include "platform/shell/shell_recorder.h"

namespace {

TShellRecorder& Installed() {
  static TShellRecorder recorder;
  return recorder;
}

}  // namespace

TShellRecorder SetShellRecorder(TShellRecorder recorder) {
  std::swap(Installed(), recorder);
  return recorder;
}

const TShellRecorder& ShellRecorder() { return Installed(); }
