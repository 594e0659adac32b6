#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the benchmarks need.
# Only missing packages are asked of apt, so a machine that has them all costs seconds.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # libraries
  qt6-base-dev libxcb1-dev qt6-multimedia-dev qt6-svg-dev libjpeg62-turbo-dev libwmf-dev libemf2svg-dev
  fonts-dejavu-core fonts-urw-base35
  # real peers and validators used by the tests and benchmarks
  locales-all qpdf poppler-utils mupdf-tools img2pdf
  giflib-tools libgif-dev gifsicle imagemagick netpbm libjpeg-turbo-progs
  python3-aiosmtpd microsocks dante-server netbase coreutils curl
  chromium xvfb xauth x11-utils
  # reads of the outside metafile renderers, which the sanitizers do not see
  valgrind
  # the desktop test: a window manager, a hand on mouse and keys, Qt's own German texts
  openbox xdotool qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
