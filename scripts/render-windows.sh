#!/usr/bin/env bash
# Renders every page of the main window, the start screen and every dialog,
# in English and in German, to PNG (offscreen),
# into the folder given (default build/window-pictures), to look at them.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/window-pictures}"
mkdir -p "$out"
scripts/build.sh
MOSAIKUM_WINDOW_PICTURES="$(cd "$out" && pwd)" QT_QPA_PLATFORM=offscreen \
  build/tests/gallery/gallery_tests --gtest_filter='WindowLayout.*'
ls "$out"
