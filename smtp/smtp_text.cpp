/*
 * Text helpers for the dialogue and the message: checks that values fit one command or header
 * line, address forms for the envelope and the To header, line splitting, dot-stuffing of body
 * lines and RFC 2047 encoding of non-ASCII header text.
 */
#include "smtp/smtp_text.h"

#include <algorithm>

#include "platform/core/ascii_text.h"
#include "codecs/base64.h"
#include "smtp/smtp_types.h"

void CheckSingleLine(const std::string& what, const std::string& value) {
  if (HoldsLineBreakOrNul(value))
    throw SmtpException(what + " must not hold a line break or a NUL character");
}

void CheckCommandLine(const std::string& what, const std::string& value, const std::string& line) {
  constexpr size_t kMaxCommandLine = 512;
  CheckSingleLine(what, value);
  // The 2 counts the CR LF still to come: a 510-byte line passes, a 511-byte one raises.
  if (line.size() + 2 > kMaxCommandLine) throw SmtpException(what + " is too long for an SMTP command line");
}

std::string EnvelopeAddress(const std::string& text) {
  const std::string trimmed = Trim(text);
  const size_t open = trimmed.find('<');
  // '>' is searched only after the first '<': "a>b <c@d>" gives "<c@d>", while "x@y", or a '<'
  // with no '>' after it, is wrapped whole.
  const size_t close = open == std::string::npos ? std::string::npos : trimmed.find('>', open);
  if (close != std::string::npos) return trimmed.substr(open, close - open + 1);
  return "<" + trimmed + ">";
}

std::string ToHeaderValue(const std::string& field) {
  std::string value;
  size_t start = 0;
  for (;;) {
    const size_t end = field.find(';', start);
    // With no further ';' the piece runs to the end of the field.
    const std::string piece = field.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!Trim(piece).empty()) {
      const std::string address = EnvelopeAddress(piece);
      if (!value.empty()) value += ", ";
      value += address.substr(1, address.size() - 2);
    }
    if (end == std::string::npos) return value;
    start = end + 1;
  }
}

void CheckHeaderValue(const std::string& what, const std::string& value) {
  // 998 characters a line (RFC 5322), less room for the longest field name.
  constexpr size_t kMaxHeaderValue = 998 - 20;
  CheckSingleLine(what, value);
  if (value.size() > kMaxHeaderValue) throw SmtpException(what + " is too long for a header line");
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      line.push_back(c);
      continue;
    }
    // CR LF counts as one break: "a\r\n\nb" gives "a", "" and "b".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  // The text after the last break is always added, so "a\n" gives "a" and an empty last line.
  lines.push_back(std::move(line));
  return lines;
}

namespace {

void AppendStuffed(std::string& wire, const std::string& line) {
  // Only a leading dot is doubled; ".x" goes out as "..x".
  if (!line.empty() && line[0] == '.') wire += '.';
  wire += line;
}

}  // namespace

std::string BodyWireText(const std::string& line) {
  std::string wire;
  // Two scans for one byte each: a set search would test every byte against the set.
  if (line.find('\r') == std::string::npos && line.find('\n') == std::string::npos) {
    AppendStuffed(wire, line);
    return wire;
  }
  const std::vector<std::string> pieces = SplitLines(line);
  // Each piece of a split line is stuffed on its own, since each becomes a wire line.
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) wire += "\r\n";
    AppendStuffed(wire, pieces[i]);
  }
  return wire;
}

std::string EncodedHeaderText(const std::string& utf8) {
  if (std::none_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return utf8;
  // 45 bytes of text make 60 characters of base64: the word stays within 75.
  constexpr size_t kWordBytes = 45;
  std::string text;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = std::min(start + kWordBytes, utf8.size());
    // Never split a character: back up over continuation bytes.
    while (end < utf8.size() && end > start + 1 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    if (!text.empty()) text += ' ';
    // A full 45-byte word is 60 base64 characters plus 12 for "=?UTF-8?B?" and "?=": 72 in all.
    text += "=?UTF-8?B?" + Base64Encode(utf8.substr(start, end - start)) + "?=";
    start = end;
  }
  return text;
}
