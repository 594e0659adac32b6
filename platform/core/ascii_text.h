#pragma once

#include <string>

// Protocol words, schemes and file extensions compare without regard to case
// in ASCII only, whatever the user's locale: std::tolower would follow it.
char AsciiLower(char c);
std::string AsciiLower(std::string text);
bool IsAsciiDigit(char c);
bool IsAsciiLetter(char c);
bool IsAsciiLetterOrDigit(char c);

// Strips blanks and control characters (every byte up to " ") from both ends,
// as the run-time library's Trim does.
std::string Trim(const std::string& text);

// CR, LF or NUL in a value would end a protocol line early, add one, or cut
// a NUL-terminated field short.
bool HoldsLineBreakOrNul(const std::string& value);
