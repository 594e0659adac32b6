#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
ctest -j "$(nproc)" --output-on-failure --timeout 600
# No file format may depend on the user's locale: run the format tests again in German.
LC_ALL=de_DE.UTF-8 ctest -j "$(nproc)" --output-on-failure --timeout 600 -L 'platform|pixtools|pdf|gallery'
