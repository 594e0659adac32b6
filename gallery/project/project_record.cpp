#include "gallery/project/project_record.h"

#include <algorithm>
#include <stdexcept>

#include "gallery/project/stored_paths.h"
#include "platform/core/text_encoding.h"

namespace {

// Where each field starts; a short string of width n takes n + 1 bytes.
enum Offset : size_t {
  kHasPictures = 0,
  kCheckBox1 = 1,
  kWebMode = 2,
  kDestination = 3,
  kRelativeSize = 259,
  kFixedSize = 260,
  kPercentage = 261,
  kFixedHeight = 265,
  kFixedWidth = 276,
  kLinkOption = 287,
  kHeading = 288,
  kPictureInfos = 544,
  kPicturesPerRow = 545,
  kRowsPerPage = 549,
  kExtraText = 553,
  kExtrasIntoIndex = 556,
  kExtrasIntoPages = 557,
  kBackground = 558,
  kFontIndex = 814,
  kHeadingSize = 815,
  kDescriptionSize = 819,
  kTextSize = 823,
  kTextColor = 828,
  kBackgroundColor = 832,
  kCopyright = 836,
  kOptions = 1092,
  kHtmlHead = 1348,
  kMode = 1604,
};

class RecordWriter {
 public:
  explicit RecordWriter(std::string& out) : out_(out) {}
  void Flag(size_t at, bool on) { out_[at] = on ? 1 : 0; }
  void Byte(size_t at, uint8_t value) { out_[at] = static_cast<char>(value); }
  void Text(size_t at, size_t width, const std::string& text) {
    Field(at, EncodeFileTextCut(text, width));
  }
  void Path(size_t at, size_t width, const std::string& path) {
    Field(at, PathFileBytes(path, width));
  }
  void Int32(size_t at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<char>(bits >> (8 * i) & 0xFF);
  }

 private:
  void Field(size_t at, const std::string& bytes) {
    out_[at] = static_cast<char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), out_.begin() + static_cast<std::ptrdiff_t>(at + 1));
  }
  std::string& out_;
};

class RecordReader {
 public:
  explicit RecordReader(const std::string& in) : in_(in) {}
  bool Flag(size_t at) const { return in_[at] != 0; }
  uint8_t Byte(size_t at) const { return static_cast<uint8_t>(in_[at]); }
  // A length beyond the field's width (a damaged file) reads the whole field.
  std::string Text(size_t at, size_t width) const { return DecodeFileText(Bytes(at, width)); }
  std::string Path(size_t at, size_t width) const { return PathOfFileBytes(Bytes(at, width)); }
  int32_t Int32(size_t at) const {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = bits << 8 | Byte(at + i);
    return static_cast<int32_t>(bits);
  }

 private:
  std::string Bytes(size_t at, size_t width) const { return in_.substr(at + 1, std::min<size_t>(Byte(at), width)); }
  const std::string& in_;
};

}  // namespace

std::string WriteProjectRecord(const TProjectRecord& r) {
  std::string out(kProjectRecordSize, '\0');
  RecordWriter w(out);
  w.Flag(kHasPictures, r.has_pictures);
  w.Flag(kCheckBox1, r.check_box1);
  w.Flag(kWebMode, r.web_mode);
  w.Path(kDestination, 255, r.destination);
  w.Flag(kRelativeSize, r.relative_size);
  w.Flag(kFixedSize, r.fixed_size);
  w.Text(kPercentage, 3, r.percentage);
  w.Text(kFixedHeight, 10, r.fixed_height);
  w.Text(kFixedWidth, 10, r.fixed_width);
  w.Byte(kLinkOption, r.link_option);
  w.Text(kHeading, 255, r.heading);
  w.Flag(kPictureInfos, r.picture_infos);
  w.Text(kPicturesPerRow, 3, r.pictures_per_row);
  w.Text(kRowsPerPage, 3, r.rows_per_page);
  for (size_t i = 0; i < 3; ++i) w.Flag(kExtraText + i, r.extra_text[i]);
  w.Flag(kExtrasIntoIndex, r.extras_into_index);
  w.Flag(kExtrasIntoPages, r.extras_into_pages);
  w.Path(kBackground, 255, r.background);
  w.Byte(kFontIndex, r.font_index);
  w.Text(kHeadingSize, 3, r.heading_size);
  w.Text(kDescriptionSize, 3, r.description_size);
  w.Text(kTextSize, 3, r.text_size);
  w.Int32(kTextColor, r.text_color);
  w.Int32(kBackgroundColor, r.background_color);
  w.Text(kCopyright, 255, r.copyright);
  w.Text(kOptions, 255, r.options);
  w.Text(kHtmlHead, 255, r.html_head);
  w.Text(kMode, 5, r.mode);
  return out;
}

TProjectRecord ReadProjectRecord(const std::string& bytes, size_t size) {
  if (bytes.size() < size || (size != kProjectRecordSize && size != kOldProjectRecordSize))
    throw std::invalid_argument("a project record needs " + std::to_string(size) + " bytes");
  const RecordReader in(bytes);
  TProjectRecord r;
  r.has_pictures = in.Flag(kHasPictures);
  r.check_box1 = in.Flag(kCheckBox1);
  r.web_mode = in.Flag(kWebMode);
  r.destination = in.Path(kDestination, 255);
  r.relative_size = in.Flag(kRelativeSize);
  r.fixed_size = in.Flag(kFixedSize);
  r.percentage = in.Text(kPercentage, 3);
  r.fixed_height = in.Text(kFixedHeight, 10);
  r.fixed_width = in.Text(kFixedWidth, 10);
  r.link_option = in.Byte(kLinkOption);
  r.heading = in.Text(kHeading, 255);
  r.picture_infos = in.Flag(kPictureInfos);
  r.pictures_per_row = in.Text(kPicturesPerRow, 3);
  r.rows_per_page = in.Text(kRowsPerPage, 3);
  for (size_t i = 0; i < 3; ++i) r.extra_text[i] = in.Flag(kExtraText + i);
  r.extras_into_index = in.Flag(kExtrasIntoIndex);
  r.extras_into_pages = in.Flag(kExtrasIntoPages);
  r.background = in.Path(kBackground, 255);
  r.font_index = in.Byte(kFontIndex);
  r.heading_size = in.Text(kHeadingSize, 3);
  r.description_size = in.Text(kDescriptionSize, 3);
  r.text_size = in.Text(kTextSize, 3);
  r.text_color = in.Int32(kTextColor);
  r.background_color = in.Int32(kBackgroundColor);
  if (size == kProjectRecordSize) {
    r.copyright = in.Text(kCopyright, 255);
    r.options = in.Text(kOptions, 255);
    r.html_head = in.Text(kHtmlHead, 255);
    r.mode = in.Text(kMode, 5);
  }
  return r;
}
