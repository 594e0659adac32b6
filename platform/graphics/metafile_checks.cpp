#include "platform/graphics/metafile_checks.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/exceptions.h"

namespace {

constexpr uint32_t kEmfEndOfFile = 14;
constexpr uint32_t kEmfEndOfFileBytes = 20;
constexpr uint32_t kWmfEnd = 0;
constexpr uint32_t kBitmapCoreHeaderBytes = 12;
constexpr uint32_t kBitmapInfoHeaderBytes = 40;
constexpr uint32_t kPlainRows = 0, kPlainRowsWithMasks = 3;

// Where the enhanced records that carry bitmaps hold a bitmap's offset, its
// header's length, its bits' offset and their length (four double words),
// from the record's start; a mask is a second bitmap.
struct EmfBitmapFields {
  uint32_t type;
  size_t at[2];
};
constexpr EmfBitmapFields kEmfBitmaps[] = {
    {76, {84, 0}},    // bit block transfer
    {77, {84, 0}},    // stretched block transfer
    {78, {84, 112}},  // masked block transfer
    {79, {96, 124}},  // parallelogram block transfer
    {80, {48, 0}},    // bits to the device
    {81, {48, 0}},    // stretched bits
    {93, {16, 0}},    // monochrome brush
    {94, {16, 0}},    // pattern brush
    {114, {84, 0}},   // alpha blend
    {116, {84, 0}},   // transparent block transfer
};

[[noreturn]] void Bad(const char* why) { throw EInvalidGraphic(std::string("Invalid metafile: ") + why); }

// A bitmap's info header at `at` with `room` bytes for it and its colour
// table: the renderers allocate and read as many colours as the header
// names (all a palette holds when it names none), wherever the table ends.
uint64_t NamedColours(const std::string& d, size_t at) {
  const uint32_t bits = MetafileU16(d, at + 14);
  const uint32_t named = MetafileU32(d, at + 32);
  return named != 0 ? named : (bits >= 1 && bits <= 8 ? 1u << bits : 0);
}

// The header with the colour masks that follow it.
uint64_t HeaderAndMaskBytes(const std::string& d, size_t at) {
  const uint32_t header_bytes = MetafileU32(d, at);
  return header_bytes +
         (MetafileU32(d, at + 16) == kPlainRowsWithMasks && header_bytes == kBitmapInfoHeaderBytes ? 12 : 0);
}

void CheckBitmapColours(const std::string& d, size_t at, uint64_t room) {
  if (HeaderAndMaskBytes(d, at) + NamedColours(d, at) * 4 > room) Bad("a bitmap's colour table runs past its room");
}

// Every offset and length of an enhanced metafile's header must lie inside
// the header record, and the header inside the file, before the renderer
// sees the bytes. A description of no stated length at a nonzero offset is
// read up to its terminator, so that terminator must lie inside the record
// too.
void CheckEmfHeader(const std::string& d) {
  const uint32_t header_size = MetafileU32(d, 4);
  if (header_size < 88 || header_size > d.size()) Bad("the header is truncated");
  if (MetafileU32(d, 48) > d.size()) Bad("the file is truncated");
  auto inside = [&](uint64_t offset, uint64_t length) {
    return length == 0 || (offset >= 88 && offset + length <= header_size);
  };
  const uint32_t description_at = MetafileU32(d, 64);
  const uint64_t description_bytes = uint64_t(MetafileU32(d, 60)) * 2;
  if (!inside(description_at, description_bytes)) Bad("the description lies outside the header");
  if (description_bytes == 0 && description_at != 0) {
    if (description_at < 88) Bad("the description lies outside the header");
    size_t at = description_at;
    while (uint64_t{at} + 2 <= header_size && MetafileU16(d, at) != 0) at += 2;
    if (uint64_t{at} + 2 > header_size) Bad("the description has no end inside the header");
  }
  if (header_size >= 100 && !inside(MetafileU32(d, 92), MetafileU32(d, 88)))
    Bad("the pixel format lies outside the header");
}

// The renderer looks each pixel of plain rows up in the colour table
// without asking whether the table holds that many colours.
void CheckPixelsNameTheirColours(const std::string& d, size_t header, size_t bits_at, uint64_t bits_bytes) {
  const uint32_t bits = MetafileU16(d, header + 14);
  const uint32_t named = MetafileU32(d, header + 32);
  const bool indexed = bits == 1 || bits == 2 || bits == 4 || bits == 8;
  if (MetafileU32(d, header + 16) != kPlainRows || !indexed || named == 0 || named >= 1u << bits) return;
  const uint64_t width = std::llabs(int32_t(MetafileU32(d, header + 4)));
  const uint64_t height = std::llabs(int32_t(MetafileU32(d, header + 8)));
  if (width == 0) return;
  const uint64_t row_bytes = (width * bits + 31) / 32 * 4;
  for (uint64_t y = 0; y < height && y * row_bytes < bits_bytes; ++y)
    for (uint64_t x = 0; x < width; ++x) {
      const uint64_t at = y * row_bytes + x * bits / 8;
      if (at >= bits_bytes) break;
      const uint32_t shift = 8 - bits - x * bits % 8;
      const uint32_t index = static_cast<uint8_t>(d[bits_at + at]) >> shift & ((1u << bits) - 1);
      if (index >= named) Bad("a bitmap's pixel names a colour its table lacks");
    }
}

// A bitmap the record at `record` of `size` bytes holds: its header and bits
// inside the record, its colour table inside the room given for the header.
void CheckEmfBitmap(const std::string& d, size_t record, uint32_t size, size_t fields) {
  if (fields + 16 > size) Bad("a bitmap record is truncated");
  const uint64_t header_at = MetafileU32(d, record + fields);
  const uint64_t header_room = MetafileU32(d, record + fields + 4);
  const uint64_t bits_at = MetafileU32(d, record + fields + 8);
  const uint64_t bits_bytes = MetafileU32(d, record + fields + 12);
  if (header_room == 0) return;  // the operation takes no bitmap
  if (header_at + header_room > size || bits_at + bits_bytes > size) Bad("a bitmap lies outside its record");
  const uint32_t header_bytes = header_room < 4 ? 0 : MetafileU32(d, record + header_at);
  if (header_bytes < kBitmapInfoHeaderBytes || header_bytes > header_room) Bad("a bitmap header is damaged");
  CheckBitmapColours(d, record + header_at, header_room);
  CheckPixelsNameTheirColours(d, record + header_at, record + bits_at, bits_bytes);
}

// The renderer walks record after record until the end-of-file record and
// reads the next record's head wherever the file stops without one.
void CheckEmfRecords(const std::string& d) {
  size_t at = 0;
  while (at + 8 <= d.size()) {
    const uint32_t size = MetafileU32(d, at + 4);
    if (size < 8 || size > d.size() - at) Bad("a record runs past the end of the file");
    const uint32_t type = MetafileU32(d, at);
    if (type == kEmfEndOfFile) {
      if (size < kEmfEndOfFileBytes) Bad("the end-of-file record is truncated");
      return;
    }
    for (const EmfBitmapFields& record : kEmfBitmaps)
      if (record.type == type)
        for (size_t fields : record.at)
          if (fields != 0) CheckEmfBitmap(d, at, size, fields);
    at += size;
  }
  Bad("the file has no end-of-file record");
}

// The Windows metafile header at `at`: the renderer reserves room for the
// largest record it claims before reading any, so that claim must fit in
// the file.
void CheckWmfHeader(const std::string& d, size_t at) {
  if (d.size() < at + 18) Bad("the file is too short");
  if (MetafileU16(d, at + 2) != 9) Bad("the header is damaged");
  const uint64_t largest_record_words = MetafileU32(d, at + 12);
  if (largest_record_words < 3 || largest_record_words * 2 > d.size() - at)
    Bad("the largest record is larger than the file");
}

// Where the bitmap lies in the records that carry one, from the record's
// start; 0 for the others.
size_t BitmapOffset(uint32_t function) {
  switch (function) {
    case 0x0142: return 10;  // pattern brush
    case 0x0940: return 22;  // bit block transfer
    case 0x0B41: return 26;  // stretched block transfer
    case 0x0D33: return 24;  // bits to the device
    case 0x0F43: return 28;  // stretched bitmap
    default: return 0;
  }
}

// The renderer's bitmap reader loops without end on a bitmap header of any
// other size than the two it knows, and crawls byte by byte through one
// that claims more bytes than its record holds. A bitmap of anything but
// plain rows it unpacks into all the pixels it claims, however few bytes
// follow: a 92-byte file would cost gigabytes. A run of two bytes paints at
// most 255 pixels, so no bitmap painted by its runs claims more.
// Plain rows too make the reader take room for every pixel first, so they
// must lie inside the `room` the record leaves after the header and the
// smallest colour table it names (two bytes a colour).
void CheckWmfPlainRows(uint64_t room, uint64_t width, uint64_t height, uint32_t bits, uint64_t before_rows) {
  const uint64_t row_bytes = (width * bits + 31) / 32 * 4;
  if (before_rows > room || (height != 0 && row_bytes > (room - before_rows) / height))
    Bad("a bitmap claims more rows than its record holds");
}

// The rows the reader takes room for: a negative height it reads as its
// low 16 bits, 65,536 less its size, so that a top-down bitmap of one row
// 1000 pixels wide asked for 196 MB.
uint64_t WmfRowsTaken(uint32_t field) {
  const int32_t height = int32_t(field);
  return height >= 0 ? uint64_t(height) : std::max<uint64_t>(std::llabs(height), field & 0xFFFF);
}

void CheckWmfBitmap(const std::string& d, size_t record, size_t end) {
  const uint32_t function = MetafileU16(d, record + 4);
  const size_t offset = BitmapOffset(function);
  if (offset == 0) return;
  // A block transfer as long as its function's high byte plus three words
  // takes no bitmap; every other record here carries one, and the reader
  // takes its header from whatever bytes follow.
  const bool transfer = function == 0x0940 || function == 0x0B41;
  if (transfer && end - record == ((function >> 8) + 3) * 2) return;
  if (record + offset + 4 > end) Bad("a bitmap record is truncated");
  const size_t bitmap = record + offset;
  const uint64_t room = end - bitmap;
  // Bits to the device: the reader takes room for as many rows as the
  // record's scan count names, whatever the header claims (a 1366-byte
  // file of one row in runs filled 1.9 GB).
  const uint64_t scans = function == 0x0D33 ? MetafileU16(d, record + 8) : 0;
  const uint32_t header_bytes = MetafileU32(d, bitmap);
  if (header_bytes == kBitmapCoreHeaderBytes) {  // never compressed
    if (room < kBitmapCoreHeaderBytes) Bad("a bitmap header is damaged");
    const uint32_t bits = MetafileU16(d, bitmap + 10);
    const uint64_t colours = bits >= 1 && bits <= 8 ? 1u << bits : 0;
    return CheckWmfPlainRows(room, MetafileU16(d, bitmap + 4), std::max<uint64_t>(MetafileU16(d, bitmap + 6), scans),
                             bits, header_bytes + colours * 2);
  }
  if (header_bytes < kBitmapInfoHeaderBytes || header_bytes > room) Bad("a bitmap header is damaged");
  const uint64_t width = std::llabs(int32_t(MetafileU32(d, bitmap + 4)));
  const uint64_t height = std::max(WmfRowsTaken(MetafileU32(d, bitmap + 8)), scans);
  const uint32_t compression = MetafileU32(d, bitmap + 16);
  if (compression != kPlainRows && compression != kPlainRowsWithMasks) {
    const uint64_t run_bytes = room - header_bytes;
    if (width * height * 2 > run_bytes * 255) Bad("a bitmap claims more pixels than its runs paint");
  }
  CheckBitmapColours(d, bitmap, room);
  if (compression == kPlainRows || compression == kPlainRowsWithMasks)
    CheckWmfPlainRows(room, width, height, MetafileU16(d, bitmap + 14),
                      HeaderAndMaskBytes(d, bitmap) + NamedColours(d, bitmap) * 2);
  // The reader takes a negative width as 65,536 less its size, and then a
  // negative height too: a bitmap of one pixel asked for 4 GB.
  if (int32_t(MetafileU32(d, bitmap + 4)) < 0) Bad("a bitmap's width is negative");
}

void CheckWmfRecords(const std::string& d, size_t at) {
  for (at += 18; at + 6 <= d.size();) {
    const uint64_t bytes = uint64_t(MetafileU32(d, at)) * 2;
    if (bytes < 6 || bytes > d.size() - at) return;
    // The renderer ends only at an end record of its own three words; it
    // plays on past a longer one, so the check walks on too.
    if (MetafileU16(d, at + 4) == kWmfEnd && bytes == 6) return;
    CheckWmfBitmap(d, at, at + bytes);
    at += bytes;
  }
}

}  // namespace

uint32_t MetafileU16(const std::string& d, size_t at) {
  return static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8;
}

uint32_t MetafileU32(const std::string& d, size_t at) {
  return MetafileU16(d, at) | MetafileU16(d, at + 2) << 16;
}

void CheckEmf(const std::string& d) {
  CheckEmfHeader(d);
  CheckEmfRecords(d);
}

void CheckWmf(const std::string& d, size_t at) {
  CheckWmfHeader(d, at);
  CheckWmfRecords(d, at);
}
