/*
 * Encodes bytes as padded standard base64 straight into a pre-sized string, and decodes through a
 * 256-entry reverse table built at compile time from the same alphabet. Decoding collects 6-bit
 * values and emits a byte each time eight bits are available.
 */
#include "codecs/base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet maps to -1, which Base64Decode skips.
constexpr std::array<int8_t, 256> DecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr auto kDecode = DecodeTable();

}  // namespace

void Base64Append(std::string& out, const unsigned char* bytes, size_t length) {
  size_t at = out.size();
  // Each started group of three bytes takes four characters; for example, 5 bytes take 8.
  out.resize(at + (length + 2) / 3 * 4);
  char* o = out.data() + at;
  size_t i = 0;
  for (; i + 3 <= length; i += 3, o += 4) {
    const unsigned group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    o[0] = kAlphabet[group >> 18];
    o[1] = kAlphabet[(group >> 12) & 63];
    o[2] = kAlphabet[(group >> 6) & 63];
    o[3] = kAlphabet[group & 63];
  }
  if (i == length) return;
  // One leftover byte gives two characters and "=="; two leftover bytes give three characters and
  // "=".
  const unsigned group = bytes[i] << 16 | (i + 1 < length ? bytes[i + 1] << 8 : 0);
  o[0] = kAlphabet[group >> 18];
  o[1] = kAlphabet[(group >> 12) & 63];
  o[2] = i + 1 < length ? kAlphabet[(group >> 6) & 63] : '=';
  o[3] = '=';
}

std::string Base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  Base64Append(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return out;
}

std::string Base64Decode(const std::string& text) {
  std::string out;
  unsigned group = 0;
  int bits = 0;
  for (unsigned char c : text) {
    if (c == '=') break;
    const int value = kDecode[c];
    if (value < 0) continue;
    group = (group << 6) | static_cast<unsigned>(value);
    bits += 6;
    // For example, "TWE" gives 18 bits: two bytes come out and 2 bits are left over, which are
    // dropped. Only the low bits of the growing group are ever read.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((group >> bits) & 0xFF));
    }
  }
  return out;
}
