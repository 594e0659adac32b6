#pragma once

#include <array>
#include <string>

// The scrambling routine of the accounts file: 256 rows, row k being the
// byte values 0..255 rotated left by k places, so its byte j is (j + k) mod 256.
using TCipherTable = std::array<std::string, 256>;

// The 256 byte values in order; empty until BuildCipherTable has run.
const std::string& Alphabet();

// Fills Alphabet and the 256 rows of `table`.
void BuildCipherTable(TCipherTable& table);

// Each byte s of `text`, paired with the key repeated from its first byte,
// becomes (s + k) mod 256 (encode) or (s - k) mod 256 (decode). The key must
// not be empty and the table must have been built.
void EncodeWithKey(const TCipherTable& table, const std::string& key, std::string& text);
void DecodeWithKey(const TCipherTable& table, const std::string& key, std::string& text);
