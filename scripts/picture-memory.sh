#!/usr/bin/env bash
# Loads tiny files that claim huge pictures and prints how far each one raised
# the program's peak resident memory. None may cost more than a few dozen MB.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target picture_peak_memory >/dev/null
shapes=$(mktemp -d)
trap 'rm -rf "$shapes"' EXIT

/usr/bin/python3 - "$shapes" <<'PY'
import os, random, struct, subprocess, sys
out = sys.argv[1]

def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

# GIF: 16384 x 16384 screen, two colours, an LZW stream of just clear and end.
screen = b"GIF89a" + struct.pack("<HHBBB", 16384, 16384, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
def frame(flags):
    return b"\x2c" + struct.pack("<HHHHB", 0, 0, 16384, 16384, flags) + b"\x02\x01\x2c\x00"
transparent = b"\x21\xf9\x04\x01\x00\x00\x01\x00"  # colour 1 is transparent
write("four-transparent-frames.gif", screen + (transparent + frame(0)) * 4 + b";")
write("interlaced.gif", screen + frame(0x40) + b";")

# BMP: 32768 x 32768 run-length coded, a few runs far apart.
runs = b"".join(b"\xff\x01" + b"\x00\x02\x00\xff" for _ in range(100)) + b"\x00\x01"
palette = b"\0\0\0\0\xff\xff\xff\0"
offset = 14 + 40 + len(palette)
info = struct.pack("<IiiHHIIiiII", 40, 32768, 32768, 1, 8, 1, len(runs), 0, 0, 2, 0)
write("rle8.bmp", b"BM" + struct.pack("<IHHI", offset + len(runs), 0, 0, offset) + info + palette + runs)

# JPEG: a noisy picture's first 4 KB, its frame header claiming 18001 x 19800.
random.seed(1)
ppm = os.path.join(out, "noise.ppm")
with open(ppm, "wb") as f:
    f.write(b"P6 256 256 255\n" + bytes(random.getrandbits(8) for _ in range(256 * 256 * 3)))
jpeg = bytearray(subprocess.run(["cjpeg", "-quality", "90", ppm], check=True, capture_output=True).stdout)
os.remove(ppm)
sof = jpeg.index(b"\xff\xc0")
jpeg[sof + 5:sof + 9] = struct.pack(">HH", 19800, 18001)
write("truncated.jpg", bytes(jpeg[:4096]))
PY

printf '%-32s %8s  %s\n' "file (bytes)" "peak" "outcome"
for file in "$shapes"/*; do
  name="$(basename "$file") ($(stat -c %s "$file"))"
  printf '%-32s %s\n' "$name" "$(build/bench/platform/picture_peak_memory "$file")"
done

# ---- GIF files in every use ----
# Each GIF goes through load, draw, copy to a bitmap, preview and painter,
# re-save and the build run's picture step; every figure must stay within
# 64 MB beyond the pixels the data decodes and the bitmap being drawn.
cmake --build build -j "$(nproc)" --target gif_use_memory >/dev/null
gifs=$(mktemp -d)
trap 'rm -rf "$shapes" "$gifs"' EXIT
/usr/bin/python3 - "$gifs" <<'PY'
import os, struct, sys
out = sys.argv[1]

def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

def screen(width, height):
    return b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"

one_pixel = b"\x02\x02\x44\x01\x00"  # pixel 0, then the end code
def frame(width, height, flags=0):
    return b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, flags) + one_pixel
transparent = b"\x21\xf9\x04\x01\x03\x00\x01\x00"  # colour 1 transparent, 3 hundredths

write("huge-frames-tiny-screen.gif", screen(1, 1) + (transparent + frame(16384, 16384)) * 4 + b";")
write("huge-frames-huge-screen.gif", screen(16384, 16384) + (transparent + frame(16384, 16384)) * 4 + b";")
write("interlaced-huge.gif", screen(16384, 16384) + frame(16384, 16384, 0x40) + b";")
write("26800-frames-200x200.gif", screen(200, 200) + frame(200, 200) * 26800 + b";")
write("8900-frames-300x400.gif", screen(300, 400) + frame(300, 400) * 8900 + b";")
write("million-comments.gif", screen(1, 1) + b"\x21\xfe\x01X\x00" * 1000000 + frame(1, 1) + b";")
PY
for file in "$gifs"/*; do
  echo "$(basename "$file") ($(stat -c %s "$file") bytes)"
  QT_QPA_PLATFORM=offscreen build/bench/gallery/gif_use_memory "$file"
done
