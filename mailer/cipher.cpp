/*
 * Implements a byte-wise shifting cipher. BuildCipherTable fills the module-wide 256-byte alphabet
 * and the 256 rows, each rotated by its index. Encode reads row k at position s; decode finds s in
 * row k and maps that position back through the alphabet. Both first check the key and the build
 * with RequireReady.
 */
#include "mailer/cipher.h"

#include "platform/core/exceptions.h"

namespace {

constexpr size_t kBytes = 256;

std::string& AlphabetText() {
  static std::string alphabet;
  return alphabet;
}

void RequireReady(const TCipherTable& table, const std::string& key) {
  if (key.empty()) throw Exception("The scrambling key is empty");
  if (AlphabetText().size() != kBytes) throw Exception("The cipher table has not been built");
  for (const std::string& row : table)
    if (row.size() != kBytes) throw Exception("The cipher table has not been built");
}

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

}  // namespace

const std::string& Alphabet() { return AlphabetText(); }

void BuildCipherTable(TCipherTable& table) {
  std::string& alphabet = AlphabetText();
  alphabet.resize(kBytes);
  for (size_t i = 0; i < kBytes; ++i) alphabet[i] = static_cast<char>(i);
  // Row k is the alphabet rotated left by k, so row[j] = (j + k) mod 256. For example, row 3 holds
  // 1 at position 254.
  for (size_t k = 0; k < kBytes; ++k) table[k] = alphabet.substr(k) + alphabet.substr(0, k);
}

void EncodeWithKey(const TCipherTable& table, const std::string& key, std::string& text) {
  RequireReady(table, key);
  for (size_t i = 0; i < text.size(); ++i) {
    // Row k at the position where s stands in row 0, i.e. in the alphabet.
    const std::string& row = table[Byte(key[i % key.size()])];
    text[i] = row[Byte(text[i])];
  }
}

void DecodeWithKey(const TCipherTable& table, const std::string& key, std::string& text) {
  RequireReady(table, key);
  for (size_t i = 0; i < text.size(); ++i) {
    // The alphabet at the position where s stands in row k.
    const std::string& row = table[Byte(key[i % key.size()])];
    // With key byte 3 and s = 1, find returns 254 and the alphabet gives 254, which reverses the
    // encoding 254 + 3 = 1 mod 256.
    text[i] = Alphabet().at(row.find(text[i]));
  }
}
