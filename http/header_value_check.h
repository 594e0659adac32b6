#pragma once

#include <string>

// CR, LF or NUL in a value would end a request line early or add one.
inline bool HoldsLineBreakOrNul(const std::string& value) {
  return value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}
