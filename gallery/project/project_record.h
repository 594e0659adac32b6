#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The fixed binary record of a gallery project. A ".tt2" file holds all
// 2628 bytes; an old ".ttn" file only the first 836 (up to the colours).
// Texts are UTF-8 here and short strings in the file: a length byte, then
// the characters in the program files' encoding (EncodeFileTextCut).
constexpr size_t kProjectRecordSize = 2628;
constexpr size_t kOldProjectRecordSize = 836;

struct TProjectRecord {
  bool has_pictures = false;
  bool check_box1 = false;
  bool web_mode = false;
  std::string destination;  // ends in the folder separator
  bool relative_size = false;
  bool fixed_size = false;
  std::string percentage;
  std::string fixed_height;
  std::string fixed_width;
  uint8_t link_option = 0;  // item index; 255 is none
  std::string heading;
  bool picture_infos = false;
  std::string pictures_per_row;
  std::string rows_per_page;
  bool extra_text[3] = {false, false, false};
  bool extras_into_index = false;
  bool extras_into_pages = false;
  std::string background;  // empty for none
  uint8_t font_index = 0;
  std::string heading_size;
  std::string description_size;
  std::string text_size;
  int32_t text_color = 0;        // 0x00BBGGRR
  int32_t background_color = 0;  // 0x00BBGGRR
  // From here on only in the full record.
  std::string copyright;
  std::string options;  // the option string, "DATA:$..."
  std::string html_head;
  std::string mode;  // "THUMB", "GALL", "MAIL" or " "
};

// The full record; texts too long for their field are cut to it, unused
// bytes are zeros, so equal projects give equal files.
std::string WriteProjectRecord(const TProjectRecord& record);

// Reads the first `size` bytes of `bytes` (kProjectRecordSize or
// kOldProjectRecordSize), which must hold them; the fields beyond an old
// record keep their defaults.
TProjectRecord ReadProjectRecord(const std::string& bytes, size_t size);
