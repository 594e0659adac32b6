#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the format tests in German: no file format may depend on the user's
# locale), then the GIF loader fuzzed for a minute with libFuzzer.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DMOSAIKUM_SANITIZE=ON -DMOSAIKUM_BENCH=OFF >/dev/null
cmake --build build-asan -j "$(nproc)"
(
  cd build-asan
  formats='platform|pixtools|pdf|gallery'
  LC_ALL=de_DE.UTF-8 ctest -j "$(nproc)" --output-on-failure --timeout 600 -L "$formats"
  ctest -j "$(nproc)" --output-on-failure --timeout 600 -LE "$formats"
)
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-asan/gif-corpus
if ! build-asan/tests/gif/gif_load_fuzzer -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-asan/ build-asan/gif-corpus tests/gif/fuzz/seeds >build-asan/gif-fuzz.log 2>&1; then
  tail -n 80 build-asan/gif-fuzz.log
  echo "The GIF fuzzer found a crash; the input is in build-asan/ (crash-*, leak-*, timeout-*, oom-*)."
  exit 1
fi
grep "^Done " build-asan/gif-fuzz.log

# Threads under ThreadSanitizer: the animation painters with the GIF picture
# (Qt Core itself is not instrumented), and the build run's picture workers
# with their hand-over to the GUI thread (in a program without Qt).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DMOSAIKUM_SANITIZE_THREAD=ON -DMOSAIKUM_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$(nproc)" --target gif_tests ordered_pool_tests
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/gif/tsan.supp" \
  build-tsan/tests/gif/gif_tests --gtest_filter='GifPainter*:GifPicture*' --gtest_brief=1
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/tests/gallery/ordered_pool_tests --gtest_brief=1

# The BMP, JPEG and metafile loaders read hostile files too (the metafile
# fuzzer also draws through the outside renderers): fuzz each for 30 seconds.
cmake --build build-asan -j "$(nproc)" --target bmp_load_fuzzer jpeg_load_fuzzer metafile_load_fuzzer
for format in bmp jpeg metafile; do
  mkdir -p "build-asan/$format-corpus"
  if ! "build-asan/tests/platform/${format}_load_fuzzer" -max_total_time=30 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-asan/$format-" "build-asan/$format-corpus" "tests/platform/fuzz/seeds/$format" \
    >"build-asan/$format-fuzz.log" 2>&1; then
    tail -n 80 "build-asan/$format-fuzz.log"
    echo "The $format fuzzer found a crash; the input is in build-asan/ ($format-crash-*, -leak-*, -timeout-*, -oom-*)."
    exit 1
  fi
  grep "^Done " "build-asan/$format-fuzz.log"
done

# The gallery's tests in random order in one process, twice: none may depend
# on what another one left behind (the seed shown repeats an order).
for run in 1 2; do
  seed=$((RANDOM % 99999 + 1))
  echo "The gallery's tests shuffled with --gtest_random_seed=$seed"
  QT_QPA_PLATFORM=offscreen build/tests/gallery/gallery_tests --gtest_shuffle --gtest_random_seed="$seed" \
    --gtest_brief=1
done

# The sanitizers do not see into the outside metafile renderers: the
# metafile seeds (files without their end record among them) are loaded and
# drawn under valgrind, in the normal build.
valgrind -q --error-exitcode=1 --track-origins=yes build/tests/platform/metafile_replay \
  tests/platform/fuzz/seeds/metafile/*

cd build
# Every test, last, so the run ends on the whole suite's summary.
ctest -j "$(nproc)" --output-on-failure --timeout 600
