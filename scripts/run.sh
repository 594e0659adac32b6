#!/usr/bin/env bash
# Installs what is missing, builds the two programs and the gallery builder's
# metafile helper, and starts the gallery builder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh mosaikum metafile_drawer mailorix
exec build/bin/mosaikum "$@"
