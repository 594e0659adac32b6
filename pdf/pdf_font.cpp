/*
 * Builds standard Type 1 font dictionaries and reads their widths back for measuring text. The
 * constructor numbers a dictionary with the fixed Type, Subtype, Encoding and character range
 * entries plus the base font and widths, then binds it. Binding copies the widths into a 256-entry
 * table that CharWidth indexes by byte.
 */
#include "pdf/pdf_font.h"

#include <vector>

#include "pdf/pdf_array.h"
#include "pdf/pdf_font_widths.h"
#include "pdf/pdf_name.h"
#include "pdf/pdf_number.h"

namespace {

struct TPDF_STR_TBL {
  const char* key;
  const char* value;
};

struct TPDF_INT_TBL {
  const char* key;
  int32_t value;
};

const TPDF_STR_TBL kType1Names[] = {{"Type", "Font"}, {"Subtype", "Type1"}, {"Encoding", "WinAnsiEncoding"}};
// Codes 32 to 255 make 224 entries, the length of each width table.
const TPDF_INT_TBL kType1Numbers[] = {{"FirstChar", kFontWidthFirstChar}, {"LastChar", 255}};

void PutNameTable(TPdfDictionary& dictionary, const TPDF_STR_TBL (&rows)[3]) {
  for (const auto& row : rows) dictionary.Put(row.key, std::make_unique<TPdfName>(row.value));
}

void PutNumberTable(TPdfDictionary& dictionary, const TPDF_INT_TBL (&rows)[2]) {
  for (const auto& row : rows) dictionary.Put(row.key, std::make_unique<TPdfNumber>(row.value));
}

}  // namespace

// Fonts without a width table measure every character as 0.
int TPdfFont::CharWidth(const std::string&, int) const { return 0; }

std::string TPdfFont::Name() const {
  TPdfName* name = Data() != nullptr ? Data()->LookupName("Name") : nullptr;
  return name != nullptr ? name->Value() : std::string();
}

TPdfType1Font::TPdfType1Font(TPdfObjectMgr& manager, std::string alias, const std::string& base_font,
                             const uint16_t* widths)
    : TPdfFont(std::move(alias)) {
  auto* dictionary = manager.AddObject(std::make_unique<TPdfDictionary>(&manager));
  PutNameTable(*dictionary, kType1Names);
  PutNumberTable(*dictionary, kType1Numbers);
  dictionary->Put("BaseFont", std::make_unique<TPdfName>(base_font));
  dictionary->PutInternal(
      "Widths", TPdfArray::CreateFromNumbers(&manager, std::vector<int32_t>(widths, widths + kFontWidthCount)));
  BindDictionary(dictionary);
}

// Codes outside the Widths array keep MissingWidth, or 0 without it. Entry i holds code FirstChar
// + i, so with FirstChar 32 entry 0 is the space.
void TPdfType1Font::BindDictionary(TPdfDictionary* dictionary) {
  TPdfFont::BindDictionary(dictionary);
  TPdfNumber* missing = dictionary->LookupNumber("MissingWidth");
  widths_.fill(static_cast<uint16_t>(missing != nullptr ? missing->Value() : 0));
  TPdfNumber* first = dictionary->LookupNumber("FirstChar");
  TPdfNumber* last = dictionary->LookupNumber("LastChar");
  first_char_ = static_cast<uint8_t>(first != nullptr ? first->Value() : 0);
  last_char_ = static_cast<uint8_t>(last != nullptr ? last->Value() : 0);
  TPdfArray* widths = dictionary->LookupArray("Widths");
  if (widths == nullptr) return;
  // A table that would run past code 255 is cut there.
  for (int i = 0; i < widths->Count() && first_char_ + i < 256; ++i)
    if (auto* width = dynamic_cast<TPdfNumber*>(widths->ItemAt(i)))
      widths_[static_cast<size_t>(first_char_ + i)] = static_cast<uint16_t>(width->Value());
}

// Position 1 is the first byte; 0, negative positions and positions past the end give 0. Bytes are
// read unsigned so codes above 127 index the table correctly.
int TPdfType1Font::CharWidth(const std::string& text, int position) const {
  if (position < 1 || position > static_cast<int>(text.size())) return 0;
  return widths_[static_cast<unsigned char>(text[static_cast<size_t>(position - 1)])];
}
