#!/usr/bin/env bash
# Loads tiny files that claim huge pictures and prints how far each one raised
# the program's peak resident memory (and the metafile helper's peak). None
# may cost more than a few dozen MB.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target picture_peak_memory >/dev/null
shapes=$(mktemp -d)
# Qt's runtime folder, private to these runs (mktemp makes it mode 0700).
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$shapes" "$XDG_RUNTIME_DIR"' EXIT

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
trap 'rm -rf "$shapes" "$gifs" "$XDG_RUNTIME_DIR"' EXIT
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
  for use in "load" "draw" "bitmap copy" "preview and painter" "re-save" \
             "run: load" "run: shrink" "run: thumbnail" "run: save" "run: stamp and save"; do
    QT_QPA_PLATFORM=offscreen build/bench/gallery/gif_use_memory "$file" "$use" 2>/dev/null
  done
done

# ---- GIF files, metafiles, progressive JPEG and huge bitmaps in the run ----
# Each file goes through the build run's picture step as every output mode
# sets it up with the windows' defaults (no copyright note but in web-noted),
# the encoding of its files and the PDF step included; none may cost more
# than the pixels that mode draws or writes plus 64 MB, nor take more than
# seconds.
cmake --build build -j "$(nproc)" --target run_picture_memory >/dev/null
runs=$(mktemp -d)
trap 'rm -rf "$shapes" "$gifs" "$runs" "$XDG_RUNTIME_DIR"' EXIT
cp "$gifs/26800-frames-200x200.gif" "$gifs/huge-frames-huge-screen.gif" "$runs/"
/usr/bin/python3 - "$runs" <<'PY'
import os, struct, subprocess, sys
out = sys.argv[1]
D = lambda *v: b"".join(struct.pack("<I", x & 0xFFFFFFFF) for x in v)

def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

# EMF: a header whose description has no length but an offset near the end
# of the file, with no terminator after it; and a frame of 8000 x 8000 pixels.
def emf(frame_mm100, description_at, last=20):
    records = D(14, 20, 0, 16, last)
    head = D(1, 88, 0, 0, 10, 10, 0, 0, frame_mm100, frame_mm100, 0x464D4520, 0x10000, 88 + len(records), 2)
    head += D(1, 0, description_at, 0, 960, 480, 254, 127)
    return head + records
write("emf-description-no-length.emf", emf(2540, 88 + 18, 0x41414141))
write("emf-8000x8000.emf", emf(211667, 0))

# WMF of a few bytes a record whose rectangles each fill the whole picture:
# 100 over 18000 x 18000 pixels (drawn) and 30,000 over 4000 x 4000 (past
# the drawing's time limit).
def fills_wmf(count, width, height):
    W = lambda *v: b"".join(struct.pack("<H", x & 0xFFFF) for x in v)
    records = D(5) + W(0x020B, 0, 0) + D(5) + W(0x020C, height, width)  # window origin and extent
    records += D(7) + W(0x02FC, 0) + D(0x0000FF) + W(0) + D(4) + W(0x012D, 0)  # a red brush, selected
    records += (D(7) + W(0x041B, height, width, 0, 0)) * count + D(3) + W(0)
    words = [0xCDD7, 0x9AC6, 0, 0, 0, width, height, 96, 0, 0]
    checksum = 0
    for w in words:
        checksum ^= w
    header = W(1, 9, 0x0300) + D((18 + len(records)) // 2) + W(1) + D(7) + W(0)
    return W(*words, checksum) + header + records
write("wmf-100-fills-18000.wmf", fills_wmf(100, 18000, 18000))
write("wmf-30000-fills-4000.wmf", fills_wmf(30000, 4000, 4000))

# Progressive JPEG. cjpeg writes at most 100 scans: a 64 x 64 grey picture's
# scans are repeated to 500 and 501 under a header claiming 16384 x 16384 (the
# count alone refuses them, before any scan is decoded); 100 valid scans of a
# 7000 x 7000 grey picture (just within scans times pixels of 5,000
# megapixels); and a photo-sized colour picture with cjpeg's 10 scans.
def scan_script(count):
    scans = ["0: 0 0 0 0;"]
    k = 1
    while len(scans) < count:
        here = min(9, count - len(scans))
        scans.append("0: %d %d 0 %d;" % (k, k, here - 1))
        scans += ["0: %d %d %d %d;" % (k, k, al + 1, al) for al in range(here - 2, -1, -1)]
        k += 1
    return "\n".join(scans)

def progressive(pnm_header, row, height, options):
    picture = os.path.join(out, "picture.pnm")
    with open(picture, "wb") as f:
        f.write(pnm_header)
        for y in range(height):
            f.write(row(y))
    script = os.path.join(out, "scans.txt")
    with open(script, "w") as f:
        f.write(scan_script(100))
    made = subprocess.run(["cjpeg"] + [o.replace("SCRIPT", script) for o in options] + [picture],
                          check=True, capture_output=True).stdout
    os.remove(script)
    os.remove(picture)
    return bytearray(made)

small = progressive(b"P5 64 64 255\n", lambda y: bytes((x * 3 + y * 5) & 255 for x in range(64)), 64,
                    ["-grayscale", "-scans", "SCRIPT"])
first = small.index(b"\xff\xda")
scans = small[first:-2].split(b"\xff\xda")[1:]
sof = small.index(b"\xff\xc2")
small[sof + 5:sof + 9] = struct.pack(">HH", 16384, 16384)
for count in (500, 501):
    body = b"".join(b"\xff\xda" + scans[i % len(scans)] for i in range(count))
    write("progressive-%d-scans-16384.jpg" % count, bytes(small[:first]) + body + b"\xff\xd9")
# A sequential colour picture, arithmetic coded, whose first scan is repeated
# to 100 scans under a header claiming 16384 x 16384: each decodes the whole
# picture from a few bytes.
picture = os.path.join(out, "picture.ppm")
with open(picture, "wb") as f:
    f.write(b"P6 64 64 255\n" +
            bytes((x * 3 + y * 5 + c * 40) & 255 for y in range(64) for x in range(64) for c in range(3)))
script = os.path.join(out, "scans.txt")
with open(script, "w") as f:
    f.write("0: 0 63 0 0;\n1: 0 63 0 0;\n2: 0 63 0 0;\n")
sequential = bytearray(subprocess.run(["cjpeg", "-arithmetic", "-scans", script, picture],
                                      check=True, capture_output=True).stdout)
os.remove(script)
os.remove(picture)
first = sequential.index(b"\xff\xda")
end = sequential.index(b"\xff\xcc", first)  # the next scan's conditioning table
sof = sequential.index(b"\xff\xc9")
sequential[sof + 5:sof + 9] = struct.pack(">HH", 16384, 16384)
write("sequential-100-scans-16384.jpg",
      bytes(sequential[:end]) + bytes(sequential[first:end]) * 97 + bytes(sequential[end:]))
grey_row = bytes(range(256)) * 29
write("progressive-100-scans-7000.jpg",
      bytes(progressive(b"P5 7000 7000 255\n", lambda y: grey_row[y % 256:y % 256 + 7000], 7000,
                        ["-grayscale", "-scans", "SCRIPT"])))
colour_row = bytes(range(256)) * 50
write("progressive-4096x3072.jpg",
      bytes(progressive(b"P6 4096 3072 255\n", lambda y: colour_row[y % 256:y % 256 + 4096 * 3], 3072,
                        ["-progressive"])))

# BMP, run-length coded: 32768 x 32768 with a few runs, 8585253 x 72, and
# 800000000 x 1 (66 bytes), whose pixels widened pass what an int can count.
def rle8(width, height, runs):
    palette = b"\0\0\0\0\xff\xff\xff\0"
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(runs), 0, 0, 2, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(runs), 0, 0, offset) + info + palette + runs
write("rle8-32768x32768.bmp", rle8(32768, 32768, b"".join(b"\xff\x01" + b"\x00\x02\x00\xff" for _ in range(100)) + b"\x00\x01"))
write("rle8-8585253x72.bmp", rle8(8585253, 72, b"\xff\x01" * 600 + b"\x00\x01"))
write("rle8-800000000x1.bmp", rle8(800000000, 1, b"\x02\x01\x00\x01"))
PY
for file in "$runs"/*; do
  echo "$(basename "$file") ($(stat -c %s "$file") bytes)"
  for mode in thumbnails thumbnails-100 web web-shrunk web-noted pdf pdf-shrunk; do
    QT_QPA_PLATFORM=offscreen build/bench/gallery/run_picture_memory "$file" "$mode"
  done
done

# ---- Hostile metafiles in the run ----
# Records that cost the outside renderers far more than the picture's
# pixels: one polygon record of 10,000 triangles, a million lines or
# rectangles, twelve run-length bitmaps of 11000 x 11000, a 132-byte frame
# of 3 x 81,164,736 pixels, and a 100 MB comment. The helper that draws
# metafiles stops each within 10 seconds and its pixels' layer + the file +
# 64 MB; the program holds the file once.
cmake --build build -j "$(nproc)" --target hostile_metafiles >/dev/null
metafiles=$(mktemp -d)
trap 'rm -rf "$shapes" "$gifs" "$runs" "$metafiles" "$XDG_RUNTIME_DIR"' EXIT
build/bench/platform/hostile_metafiles "$metafiles"
for file in "$metafiles"/*; do
  echo "$(basename "$file") ($(stat -c %s "$file") bytes)"
  for mode in thumbnails thumbnails-100 web web-shrunk web-noted pdf pdf-shrunk; do
    QT_QPA_PLATFORM=offscreen build/bench/gallery/run_picture_memory "$file" "$mode" 2>/dev/null
  done
done

# ---- The picture list's preview ----
# Each file is selected in the list, which loads, checks and shows it in
# the preview; none may cost more than its pixels plus 64 MB (a 12-megapixel
# photo's are 34 MB).
cmake --build build -j "$(nproc)" --target preview_memory >/dev/null
convert -size 4000x3000 gradient:orange-navy -attenuate 0.4 +noise Gaussian -quality 90 "$runs/photo-4000x3000.jpg"
for file in "$shapes"/* "$runs"/*.bmp "$runs/huge-frames-huge-screen.gif" "$runs/photo-4000x3000.jpg" "$metafiles"/*; do
  printf '%-32s %s\n' "$(basename "$file")" "$(QT_QPA_PLATFORM=offscreen build/bench/gallery/preview_memory "$file" 2>/dev/null)"
done
