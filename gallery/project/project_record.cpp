/*
 * Turns a TProjectRecord into its fixed binary record and back, driven by one table, kFields, that
 * gives each member's offset, kind and width. WriteProjectRecord fills a zeroed buffer of the full
 * size through WriteField; ReadProjectRecord checks the size and lets ReadField fill only the rows
 * that start inside it. Texts and paths pass through the file-encoding helpers, so members hold
 * UTF-8 while the file holds length-prefixed bytes.
 */
#include "gallery/project/project_record.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "gallery/project/stored_paths.h"
#include "platform/core/text_encoding.h"

namespace {

// A flag or byte takes one byte, an int32 four bytes lowest first, a text or path one length byte
// and then up to width bytes.
enum class Kind { kFlag, kByte, kInt32, kText, kPath };

using Member = std::variant<bool TProjectRecord::*, bool (TProjectRecord::*)[3], uint8_t TProjectRecord::*,
                            int32_t TProjectRecord::*, std::string TProjectRecord::*>;

// A field of the record: where it starts, what it holds, and for texts the
// most characters (a short string of width n takes n + 1 bytes).
struct Field {
  size_t at;
  Kind kind;
  size_t width;
  // Must hold the alternative that kind reads: std::get throws std::bad_variant_access on a
  // mismatch, such as a kText row pointing at a bool.
  Member member;
  size_t index = 0;  // the element of an array of flags
};

using R = TProjectRecord;

// The record's layout; fields from kOldProjectRecordSize on are only in the
// full record.
const Field kFields[] = {
    {0, Kind::kFlag, 0, &R::has_pictures},
    {1, Kind::kFlag, 0, &R::check_box1},
    {2, Kind::kFlag, 0, &R::web_mode},
    {3, Kind::kPath, 255, &R::destination},
    {259, Kind::kFlag, 0, &R::relative_size},
    {260, Kind::kFlag, 0, &R::fixed_size},
    {261, Kind::kText, 3, &R::percentage},
    {265, Kind::kText, 10, &R::fixed_height},
    {276, Kind::kText, 10, &R::fixed_width},
    {287, Kind::kByte, 0, &R::link_option},
    {288, Kind::kText, 255, &R::heading},
    {544, Kind::kFlag, 0, &R::picture_infos},
    {545, Kind::kText, 3, &R::pictures_per_row},
    {549, Kind::kText, 3, &R::rows_per_page},
    {553, Kind::kFlag, 0, &R::extra_text, 0},
    {554, Kind::kFlag, 0, &R::extra_text, 1},
    {555, Kind::kFlag, 0, &R::extra_text, 2},
    {556, Kind::kFlag, 0, &R::extras_into_index},
    {557, Kind::kFlag, 0, &R::extras_into_pages},
    {558, Kind::kPath, 255, &R::background},
    {814, Kind::kByte, 0, &R::font_index},
    {815, Kind::kText, 3, &R::heading_size},
    {819, Kind::kText, 3, &R::description_size},
    {823, Kind::kText, 3, &R::text_size},
    {828, Kind::kInt32, 0, &R::text_color},
    {832, Kind::kInt32, 0, &R::background_color},
    {836, Kind::kText, 255, &R::copyright},
    {1092, Kind::kText, 255, &R::options},
    {1348, Kind::kText, 255, &R::html_head},
    {1604, Kind::kText, 5, &R::mode},
};

// The flag a field names, in a record or a const record.
template <class Record>
auto& FlagOf(Record& record, const Field& field) {
  // Array rows pick element index of extra_text; the reference is const only when the record is,
  // so writing and reading share this one helper.
  if (const auto* flags = std::get_if<bool (R::*)[3]>(&field.member)) return (record.**flags)[field.index];
  return record.*std::get<bool R::*>(field.member);
}

void WriteField(std::string& out, const Field& f, const TProjectRecord& r) {
  switch (f.kind) {
    case Kind::kFlag:
      out[f.at] = FlagOf(r, f) ? 1 : 0;
      break;
    case Kind::kByte:
      out[f.at] = static_cast<char>(r.*std::get<uint8_t R::*>(f.member));
      break;
    case Kind::kInt32: {
      const auto bits = static_cast<uint32_t>(r.*std::get<int32_t R::*>(f.member));
      // Little-endian: 0x00336699 is written as 0x99, 0x66, 0x33, 0x00 at at, at+1, at+2 and at+3.
      for (size_t i = 0; i < 4; ++i) out[f.at + i] = static_cast<char>(bits >> (8 * i) & 0xFF);
      break;
    }
    case Kind::kText:
    case Kind::kPath: {
      const std::string& text = r.*std::get<std::string R::*>(f.member);
      const std::string bytes = f.kind == Kind::kText ? EncodeFileTextCut(text, f.width) : PathFileBytes(text, f.width);
      // The length byte comes first and the bytes follow from at+1; a row's next neighbour starts
      // at least width + 1 bytes later, as heading at 288 with width 255 ends before 544.
      out[f.at] = static_cast<char>(bytes.size());
      std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(f.at + 1));
      break;
    }
  }
}

void ReadField(const std::string& in, const Field& f, TProjectRecord& r) {
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(in[at]); };
  switch (f.kind) {
    case Kind::kFlag:
      FlagOf(r, f) = in[f.at] != 0;
      break;
    case Kind::kByte:
      r.*std::get<uint8_t R::*>(f.member) = byte(f.at);
      break;
    case Kind::kInt32: {
      uint32_t bits = 0;
      // Rebuilds the value from the highest byte down, undoing the little-endian write.
      for (size_t i = 4; i-- > 0;) bits = bits << 8 | byte(f.at + i);
      r.*std::get<int32_t R::*>(f.member) = static_cast<int32_t>(bits);
      break;
    }
    case Kind::kText:
    case Kind::kPath: {
      // A length beyond the field's width (a damaged file) reads the whole field.
      const std::string bytes = in.substr(f.at + 1, std::min<size_t>(byte(f.at), f.width));
      r.*std::get<std::string R::*>(f.member) = f.kind == Kind::kText ? DecodeFileText(bytes) : PathOfFileBytes(bytes);
      break;
    }
  }
}

}  // namespace

std::string WriteProjectRecord(const TProjectRecord& record) {
  // Zeros first, so gaps between fields and the unused tail of each text stay zero.
  std::string out(kProjectRecordSize, '\0');
  for (const Field& field : kFields) WriteField(out, field, record);
  return out;
}

TProjectRecord ReadProjectRecord(const std::string& bytes, size_t size) {
  // Only the two known sizes are accepted, and bytes must be at least that long; a longer buffer
  // is read only up to size.
  if (bytes.size() < size || (size != kProjectRecordSize && size != kOldProjectRecordSize))
    throw std::invalid_argument("a project record needs " + std::to_string(size) + " bytes");
  TProjectRecord record;
  for (const Field& field : kFields)
    if (field.at < size) ReadField(bytes, field, record);
  return record;
}
