/*
 * Parses a whole BMP file held in memory into a top-down pixel buffer and palette, then gives both
 * to the bitmap in one Replace call. ReadBmp reads the rest of the stream into a string.
 * ReadHeader checks the headers and settles depth, compression and channel masks, and ReadPalette
 * takes the colour table. The pixels are then either expanded by DecodeRle, copied row by row, or
 * unpacked through their masks. Every field is read through the bounds-checked Get16 and Get32, so
 * any inconsistency throws EInvalidGraphic while the bitmap is still as it was.
 */
#include "platform/graphics/bmp_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"

namespace {

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

[[noreturn]] void Bad(const std::string& why) { throw EInvalidGraphic("Invalid bitmap: " + why); }

// Every field is read through these: a field that does not lie inside the
// bytes read means the file is too short for what its header claims.
uint32_t Get16(const std::string& d, size_t at) {
  // Written as two comparisons rather than at + 2 > size, so a huge offset cannot wrap around and
  // pass.
  if (at > d.size() || d.size() - at < 2) Bad("the file is truncated");
  return static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8;
}

// Little-endian, low half first; each half is checked on its own, so a field straddling the end is
// refused too.
uint32_t Get32(const std::string& d, size_t at) { return Get16(d, at) | Get16(d, at + 2) << 16; }

struct Header {
  int64_t width = 0;
  int64_t height = 0;  // always positive here
  bool top_down = false;
  int bits = 0;
  uint32_t compression = kRgb;
  uint32_t colours_used = 0;
  uint32_t masks[3] = {0, 0, 0};
  size_t palette_at = 0;
  int palette_entry = 4;  // bytes per colour table entry
};

// Accepts the 12-byte core header (16-bit size fields, 3-byte palette entries) or any info header
// of 40 bytes or more, of which only fields within the first 40 bytes are read.
Header ReadHeader(const std::string& d) {
  if (d.size() < 18 || d[0] != 'B' || d[1] != 'M') Bad("not a BMP file");
  const uint32_t info_size = Get32(d, 14);
  if (info_size != 12 && info_size < 40) Bad("unknown header size");
  // The whole declared info header must be present before its fields are read at fixed offsets.
  if (d.size() < 14 + static_cast<size_t>(info_size)) Bad("the file is truncated");
  Header h;
  int64_t height;
  if (info_size == 12) {
    h.width = Get16(d, 18);
    height = Get16(d, 20);
    h.bits = static_cast<int>(Get16(d, 24));
    h.palette_entry = 3;
  } else {
    // Signed 32-bit fields: a negative height marks top-down rows, and a negative width is refused
    // below.
    h.width = static_cast<int32_t>(Get32(d, 18));
    height = static_cast<int32_t>(Get32(d, 22));
    h.bits = static_cast<int>(Get16(d, 28));
    h.compression = Get32(d, 30);
    h.colours_used = Get32(d, 46);
  }
  h.palette_at = 14 + info_size;
  h.top_down = height < 0;
  h.height = height < 0 ? -height : height;
  if (h.width <= 0 || h.height <= 0) Bad("the size is not positive");
  switch (h.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Bad("unsupported number of bits per pixel");
  }
  if (h.compression == kBitFields) {
    if (h.bits != 16 && h.bits != 32) Bad("bit fields need 16 or 32 bits per pixel");
    // The three masks follow the 40-byte fields, inside a longer header or
    // after a shorter one.
    const size_t at = 14 + 40;
    for (int i = 0; i < 3; ++i) h.masks[i] = Get32(d, at + 4 * i);
    // With a 40-byte header the masks sit where the colour table would start, so the table moves
    // past them to offset 66; a longer header already covers them.
    h.palette_at = std::max(h.palette_at, at + 12);
  } else if (h.compression == kRle8) {
    if (h.bits != 8) Bad("RLE8 needs 8 bits per pixel");
  } else if (h.compression == kRle4) {
    if (h.bits != 4) Bad("RLE4 needs 4 bits per pixel");
  } else if (h.compression != kRgb) {
    Bad("unsupported compression");
  } else if (h.bits == 16) {
    // Plain 16-bit pixels are 5-5-5: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4.
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  }
  // DecodeRle writes rows counted from the bottom, so compressed data has no top-down form here.
  if ((h.compression == kRle8 || h.compression == kRle4) && h.top_down)
    Bad("compressed rows cannot be top-down");
  return h;
}

std::vector<TRGBQuad> ReadPalette(const std::string& d, const Header& h, size_t pixels_at) {
  std::vector<TRGBQuad> palette;
  if (h.bits > 8) return palette;
  // At most 2^bits entries; a colours_used of 0, or one above that maximum, means all of them,
  // e.g. 8 bits gives 256 entries, 1024 bytes in the 4-byte layout.
  const uint32_t most = 1u << h.bits;
  const uint32_t count = h.colours_used == 0 || h.colours_used > most ? most : h.colours_used;
  // The table must end inside the file and before the pixel data; a palette_at beyond pixels_at
  // fails here too.
  if (h.palette_at + size_t(count) * h.palette_entry > std::min(d.size(), pixels_at))
    Bad("the colour table is truncated");
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = h.palette_at + size_t(i) * h.palette_entry;
    // Takes the first three bytes of each entry in file order and zeroes the fourth field; 3-byte
    // core entries have no fourth byte to skip.
    palette.push_back({static_cast<uint8_t>(d[at]), static_cast<uint8_t>(d[at + 1]),
                       static_cast<uint8_t>(d[at + 2]), 0});
  }
  return palette;
}

// Expands a run-length-coded picture into bottom-up 8-bit or 4-bit rows.
void DecodeRle(const std::string& d, size_t at, const Header& h, PixelBuffer& out,
               int64_t row_bytes) {
  const bool four = h.compression == kRle4;
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  // Writes one palette index at (x, y) and always advances x, so pixels beyond the right edge or
  // the top are dropped while the run still counts them.
  auto put = [&](uint8_t index) {
    if (x < h.width && y < h.height) {
      // The buffer is top-down while y counts from the bottom, hence the flip; in RLE4 two pixels
      // share a byte, even x in the high nibble and odd x in the low one, and the other nibble is
      // kept.
      uint8_t& b = out[static_cast<size_t>((h.height - 1 - y) * row_bytes + (four ? x / 2 : x))];
      if (!four) b = index;
      else if (x & 1) b = static_cast<uint8_t>((b & 0xF0) | index);
      else b = static_cast<uint8_t>((b & 0x0F) | (index << 4));
    }
    ++x;
  };
  auto need = [&](size_t n) {
    if (at + n > d.size()) Bad("the compressed pixels are truncated");
  };
  for (;;) {
    need(2);
    // Each code is a byte pair: a pixel count with a value, or a zero count with an escape code in
    // the second byte.
    const uint8_t count = static_cast<uint8_t>(d[at]), value = static_cast<uint8_t>(d[at + 1]);
    at += 2;
    if (count > 0) {
      // Encoded run of count pixels; in RLE4 the value's two nibbles alternate, high first, e.g.
      // count 3 with 0x12 gives 1, 2, 1.
      for (int i = 0; i < count; ++i) put(four ? (i & 1 ? value & 0x0F : value >> 4) : value);
    } else if (value == 0) {
      // End of line: the next row up, from its left edge.
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      // Delta: moves right and up by two unsigned bytes; skipped pixels keep the buffer's zeros.
      need(2);
      x += static_cast<uint8_t>(d[at]);
      y += static_cast<uint8_t>(d[at + 1]);
      at += 2;
    } else {
      // Absolute run of value literal pixels, two to a byte in RLE4, padded to an even byte count:
      // 5 RLE4 pixels take 3 bytes plus 1 of padding.
      const size_t bytes = four ? (value + 1) / 2 : value;
      need(bytes);
      for (int i = 0; i < value; ++i) {
        const uint8_t b = static_cast<uint8_t>(d[at + (four ? i / 2 : i)]);
        put(four ? (i & 1 ? b & 0x0F : b >> 4) : b);
      }
      at += bytes + (bytes & 1);
    }
    if (y > h.height) return;  // everything further lies outside the picture
  }
}

// A channel picked out by a bit mask, scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  // A zero mask yields 0, which also keeps the shift and division below away from a zero mask.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  // Shifts the field down and scales its largest value to 255: mask 0x7C00 gives shift 10 and max
  // 31, so 31 becomes 255 and 16 becomes 16*255/31 = 131.
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

void ReadBmp(TStream& stream, TBitmap& bitmap) {
  const int64_t available = stream.Size() - stream.Position();
  if (available < 18) Bad("the file is truncated");
  // The size cap is checked before the string is allocated.
  if (available > kMaxBitmapBytes * 2) Bad("the file is too large");
  std::string d(static_cast<size_t>(available), '\0');
  stream.ReadBuffer(d.data(), d.size());

  const Header h = ReadHeader(d);
  // Offset of the pixel data, from the file header; the colour table must end before it.
  const size_t pixels_at = Get32(d, 10);
  // 16-bit pixels always go through masks, 32-bit pixels only when the file uses bit fields.
  const bool masked = h.bits == 16 || (h.compression == kBitFields && h.bits == 32);
  // 32-bit pixels with masks of the usual blue, green, red, unused layout need no unpacking and
  // are copied.
  const bool standard_32 = h.bits == 32 && (!masked || (h.masks[0] == 0xFF0000 &&
                                                        h.masks[1] == 0xFF00 && h.masks[2] == 0xFF));
  // 16 bits widen to pf24bit; masked 32-bit files stay pf32bit.
  const TPixelFormat format = h.bits == 1   ? pf1bit
                              : h.bits == 4 ? pf4bit
                              : h.bits == 8 ? pf8bit
                              : h.bits == 32 ? pf32bit
                                             : pf24bit;
  const int out_bits = BitsOf(format);
  // Checked on the output depth, before any pixel buffer exists.
  if (!BitmapSizeAllowed(h.width, h.height, out_bits)) Bad("the picture is too large");
  // Row length at the file's depth: width 3 at 16 bits gives (48+31)/32*4 = 8 bytes, against 12
  // per output row at 24 bits.
  const int64_t file_row = BitmapRowBytes(h.width, h.bits);
  const bool compressed = h.compression == kRle4 || h.compression == kRle8;
  // Uncompressed data must hold every row up front; RLE data is checked code by code while it is
  // decoded.
  if (pixels_at > d.size() || (!compressed && d.size() - pixels_at < size_t(file_row * h.height)))
    Bad("the pixels are truncated");
  std::vector<TRGBQuad> palette = ReadPalette(d, h, pixels_at);

  const int64_t row_bytes = BitmapRowBytes(h.width, out_bits);
  // RLE may skip pixels through deltas or an early end, so its buffer starts zeroed (index 0); the
  // other paths write every byte of each row, padding included.
  PixelBuffer pixels(static_cast<size_t>(row_bytes * h.height),
                     compressed ? PixelBuffer::kZeroed : PixelBuffer::kUninitialised);
  if (compressed) {
    DecodeRle(d, pixels_at, h, pixels, row_bytes);
  } else {
    for (int64_t y = 0; y < h.height; ++y) {
      const uint8_t* from =
          reinterpret_cast<const uint8_t*>(d.data()) + pixels_at + y * file_row;
      // Bottom-up files store the last picture row first, so file row y lands in row height-1-y.
      uint8_t* to = &pixels[static_cast<size_t>((h.top_down ? y : h.height - 1 - y) * row_bytes)];
      if (!masked || standard_32) {
        // File and buffer share the same depth on this path, so the padded row copies unchanged.
        std::copy(from, from + file_row, to);
        if (h.bits == 32)
          for (int64_t x = 0; x < h.width; ++x) to[x * 4 + 3] = 0;
        continue;
      }
      const int step = h.bits / 8;
      const int out_step = out_bits / 8;
      for (int64_t x = 0; x < h.width; ++x) {
        // Each pixel is read little-endian, 2 or 4 bytes, and split by its red, green and blue
        // masks into blue, green, red byte order.
        const uint32_t p = step == 2 ? Get16(d, pixels_at + y * file_row + x * 2)
                                     : Get32(d, pixels_at + y * file_row + x * 4);
        uint8_t* q = to + x * out_step;
        q[0] = Channel(p, h.masks[2]);
        q[1] = Channel(p, h.masks[1]);
        q[2] = Channel(p, h.masks[0]);
        if (out_step == 4) q[3] = 0;
      }
      // Zeroes the row padding after the last pixel.
      std::memset(to + h.width * out_step, 0, static_cast<size_t>(row_bytes - h.width * out_step));
    }
  }
  // The only step that changes the bitmap, reached only after every check has passed.
  bitmap.Replace(static_cast<int>(h.width), static_cast<int>(h.height), format, std::move(pixels),
                 std::move(palette));
}
