#include "smtp/smtp_text.h"

#include "smtp/smtp_types.h"
#include "socket/wsocket_resolve.h"

void CheckSingleLine(const std::string& what, const std::string& value) {
  if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
    throw SmtpException(what + " must not hold a line break or a NUL character");
}

std::string EnvelopeAddress(const std::string& text) {
  const std::string trimmed = TrimText(text);
  const size_t open = trimmed.find('<');
  const size_t close = open == std::string::npos ? std::string::npos : trimmed.find('>', open);
  if (close != std::string::npos) return trimmed.substr(open, close - open + 1);
  return "<" + trimmed + ">";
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
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  lines.push_back(std::move(line));
  return lines;
}

namespace {

void AppendStuffed(std::string& wire, const std::string& line) {
  if (!line.empty() && line[0] == '.') wire += '.';
  wire += line;
}

}  // namespace

std::string BodyWireText(const std::string& line) {
  std::string wire;
  if (line.find_first_of("\r\n") == std::string::npos) {
    AppendStuffed(wire, line);
    return wire;
  }
  const std::vector<std::string> pieces = SplitLines(line);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) wire += "\r\n";
    AppendStuffed(wire, pieces[i]);
  }
  return wire;
}
