#pragma once

#include <cctype>
#include <string>

// Protocol words compare without regard to case in ASCII, whatever the locale.
inline std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// CR, LF or NUL in a value would end a request line early or add one.
inline bool HoldsLineBreakOrNul(const std::string& value) {
  return value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}
