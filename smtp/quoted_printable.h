#pragma once

#include <string>
#include <vector>

// Quoted-printable (RFC 2045) for a body that cannot go as 7bit.

// True when a line is longer than 998 characters or holds a byte that 7bit
// forbids (8-bit bytes and NUL).
bool LineNeedsQuotedPrintable(const std::string& line);
// True when any of the lines does.
bool NeedsQuotedPrintable(const std::vector<std::string>& lines);

// Appends the encoded form of one line: "=" + two hex digits for bytes that
// cannot stand for themselves, and soft breaks keeping every line within 76
// characters.
void AppendQuotedPrintable(const std::string& line, std::vector<std::string>& out);
