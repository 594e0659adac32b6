#!/usr/bin/env bash
# Installs what is missing, builds, and starts the gallery builder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -x build/bin/mosaikum ]; then
  exec build/bin/mosaikum "$@"
fi
echo "The gallery builder's windows are not built yet; the libraries and their tests are (scripts/test.sh)."
