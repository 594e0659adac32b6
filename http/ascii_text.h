#pragma once

#include <cctype>
#include <string>

// Protocol words compare without regard to case in ASCII, whatever the locale.
inline std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
