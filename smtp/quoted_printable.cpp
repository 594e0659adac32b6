/*
 * Decides whether body lines must go as quoted-printable and encodes them: NeedsQuotedPrintable
 * tests each line with LineNeedsQuotedPrintable, and AppendQuotedPrintable turns one input line
 * into one or more output lines.
 */
#include "smtp/quoted_printable.h"

namespace {
constexpr size_t kMaxLine = 998;
constexpr size_t kMaxEncoded = 76;
}  // namespace

bool LineNeedsQuotedPrintable(const std::string& line) {
  if (line.size() > kMaxLine) return true;
  for (unsigned char c : line)
    if (c >= 0x80 || c == 0) return true;
  return false;
}

bool NeedsQuotedPrintable(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (LineNeedsQuotedPrintable(line)) return true;
  return false;
}

void AppendQuotedPrintable(const std::string& line, std::vector<std::string>& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string current;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    const bool last = i + 1 == line.size();
    // Blanks at the end of a line would be stripped on the way.
    const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
    std::string piece;
    if (literal) {
      piece.push_back(static_cast<char>(c));
    } else {
      // A byte 0xE9 becomes "=E9"; an escape is added whole, so a soft break never splits it.
      piece = {'=', kHex[c >> 4], kHex[c & 15]};
    }
    // Room for the soft break "=" unless this piece ends the line.
    const size_t limit = last ? kMaxEncoded : kMaxEncoded - 1;
    if (current.size() + piece.size() > limit) {
      out.push_back(current + "=");
      current.clear();
    }
    current += piece;
  }
  // An empty input line still yields one empty output line.
  out.push_back(std::move(current));
}
