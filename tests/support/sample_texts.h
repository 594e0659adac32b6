#pragma once

#include <string>

// Texts the program's files must give back as they were, besides plain
// ASCII, Windows-1252-only text and "Ã©" (whose Windows-1252 bytes read as
// UTF-8): a CJK character, and one past a short string's 255 characters
// that Windows-1252 holds up to there.
namespace testing_support {

inline const std::string kHan = "\xE4\xB8\xAD";  // 中

inline std::string Umlauts255() {
  std::string text;
  for (int i = 0; i < 255; ++i) text += "\xC3\x84";  // Ä
  return text;
}

}  // namespace testing_support
