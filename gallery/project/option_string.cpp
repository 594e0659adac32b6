#include "gallery/project/option_string.h"

#include "platform/core/text_encoding.h"
#include "platform/core/text_helpers.h"

namespace {

constexpr size_t kMaxCharacters = 255;

// Takes the next field off `rest`: true when a "$" followed it, so more
// fields may follow; false when it was the whole rest.
bool TakeField(std::string& rest, std::string& field) {
  if (rest.find('$') == std::string::npos) {
    field = rest;
    rest.clear();
    return false;
  }
  SplitAtChar('$', rest, field, rest);
  return true;
}

}  // namespace

std::string BuildOptionString(const std::vector<std::string>& fields) {
  std::string text = "DATA:";
  for (const std::string& field : fields) text += "$" + field;
  return FirstCharacters(text, kMaxCharacters);
}

std::optional<std::vector<std::string>> ReadOptionString(const std::string& text) {
  if (text.find("DATA:") == std::string::npos) return std::nullopt;
  std::vector<std::string> fields;
  if (text.find('$') == std::string::npos) return fields;
  std::string before, rest;
  SplitAtChar('$', text, before, rest);
  std::string field;
  // Fields 1 to 9 each up to the next "$"; the string may end in any of them.
  for (int n = 1; n <= 9; ++n) {
    const bool more = TakeField(rest, field);
    fields.push_back(field);
    if (!more) return fields;
  }
  // Field 10 only with field 11 after it; field 12 is all that remains.
  if (rest.find('$') == std::string::npos) return fields;
  TakeField(rest, field);
  fields.push_back(field);
  const bool twelve = TakeField(rest, field);
  if (!twelve) {
    fields.push_back(field);
    return fields;
  }
  fields.push_back(field);
  fields.push_back(rest);
  return fields;
}
