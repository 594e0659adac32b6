/*
 * Writes a bitmap as an uncompressed bottom-up BMP: the 14-byte file header, the 40-byte info
 * header and any colour table are built in one string and written together, then the rows follow
 * from the bottom row up.
 */
#include "platform/graphics/bmp_format.h"

#include <string>

#include "platform/graphics/bitmap.h"

namespace {

// Little-endian, low byte first.
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

void WriteBmp(TStream& stream, const TBitmap& bitmap) {
  const int bits = bitmap.BitsPerPixel();
  const uint32_t row_bytes = static_cast<uint32_t>(bitmap.BytesPerRow());
  const uint32_t image_bytes = row_bytes * static_cast<uint32_t>(bitmap.Height());
  const auto& palette = bitmap.Palette();
  const uint32_t colours = bits <= 8 ? static_cast<uint32_t>(palette.size()) : 0;
  // Pixel data follows the headers and 4-byte table entries: an 8-bit bitmap with 256 entries
  // starts it at 54 + 1024 = 1078.
  const uint32_t offset = 14 + 40 + colours * 4;
  std::string head;
  head += "BM";
  Put32(head, offset + image_bytes);
  Put32(head, 0);
  Put32(head, offset);
  Put32(head, 40);
  Put32(head, static_cast<uint32_t>(bitmap.Width()));
  // A positive height declares bottom-up rows, matching the final loop.
  Put32(head, static_cast<uint32_t>(bitmap.Height()));
  Put16(head, 1);
  Put16(head, static_cast<uint32_t>(bits));
  Put32(head, 0);  // no compression
  Put32(head, image_bytes);
  Put32(head, 0);
  Put32(head, 0);
  Put32(head, colours);
  Put32(head, 0);
  for (uint32_t i = 0; i < colours; ++i) {
    head.push_back(static_cast<char>(palette[i].rgbBlue));
    head.push_back(static_cast<char>(palette[i].rgbGreen));
    head.push_back(static_cast<char>(palette[i].rgbRed));
    head.push_back(0);
  }
  stream.WriteString(head);
  // ScanLine rows are already padded to 32 bits as BMP rows are, so each row is written as is.
  for (int y = bitmap.Height() - 1; y >= 0; --y) stream.WriteBuffer(bitmap.ScanLine(y), row_bytes);
}
