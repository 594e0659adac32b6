#pragma once

#include <cstddef>
#include <string>

// Base64 of RFC 2045: the standard alphabet, "=" padding, no line breaks.
std::string Base64Encode(const std::string& bytes);
// Appends the encoding of `length` bytes to `out`.
void Base64Append(std::string& out, const unsigned char* bytes, size_t length);
// Characters outside the alphabet are skipped; decoding stops at "=".
std::string Base64Decode(const std::string& text);
