/*
 * Gives TStrings its shared list operations, the joining and splitting of text, and file loading
 * and saving, all built on the pure virtual access members. TStringList keeps the lines in a
 * vector behind those members. Each of its accessors passes the index through CheckIndex first, so
 * an index outside the list raises EStringListError before the vector is touched.
 */
#include "platform/core/string_list.h"

#include <algorithm>
#include "platform/core/ascii_text.h"
#include "platform/core/files.h"
#include "platform/core/text_encoding.h"

namespace {

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  // Only ASCII letters are compared without case. Texts of different lengths are never equal,
  // since both ends of each range are given.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return AsciiLower(x) == AsciiLower(y);
  });
}

}  // namespace

void TStrings::CheckIndex(int index, int limit) {
  if (index < 0 || index >= limit) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TStrings::Add(const std::string& text) {
  // Appending is an insert at Count(), so a subclass has to supply only Insert.
  const int index = Count();
  Insert(index, text);
  return index;
}

int TStrings::IndexOf(const std::string& text) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTextIgnoringCase(Strings(i), text)) return i;
  return -1;
}

void TStrings::Assign(const TStrings& source) {
  if (&source == this) return;
  Assign(source.Lines());
}

void TStrings::Assign(const std::vector<std::string>& lines) {
  Clear();
  for (const auto& line : lines) Add(line);
}

std::vector<std::string> TStrings::Lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < Count(); ++i) lines.push_back(Strings(i));
  return lines;
}

std::string TStrings::Text() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) text += Strings(i) + "\r\n";
  return text;
}

void TStrings::SetText(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // A CR followed directly by LF counts as one break. "a\r\nb\n" gives "a" and "b", "a\n\nb"
    // keeps the empty middle line, "\r\n" gives one empty line and "" gives none.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  Assign(lines);
}

void TStrings::LoadFromFile(const std::string& path) { SetText(DecodeFileText(ReadFileBytes(path))); }

void TStrings::SaveToFile(const std::string& path) const { WriteFileBytes(path, EncodeFileText(Text())); }

std::string TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return lines_[index];
}

void TStringList::SetStrings(int index, const std::string& text) {
  CheckIndex(index, Count());
  lines_[index] = text;
}

void TStringList::Insert(int index, const std::string& text) {
  // The limit Count() + 1 lets Insert place a line after the last one.
  CheckIndex(index, Count() + 1);
  lines_.insert(lines_.begin() + index, text);
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  lines_.erase(lines_.begin() + index);
}
