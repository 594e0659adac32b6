#pragma once

#include <string>

// The whole file as a byte string, read in chunks of 2048 bytes. A failed
// open or read raises EInOutError naming the file.
std::string ReadFileToString(const std::string& file_name);

// Replaces every occurrence of `old_text` in `text` by `new_text`, left to
// right; inserted text is never searched again. An empty `old_text` replaces
// nothing.
void ReplaceText(const std::string& old_text, const std::string& new_text, std::string& text);

// Splits `text` at the first occurrence of the separator: `before` gets what
// precedes it, `after` what follows it. Without the separator `before` is
// empty and `after` is the whole text.
void SplitAtChar(char separator, const std::string& text, std::string& before, std::string& after);
void SplitAtText(const std::string& separator, const std::string& text, std::string& before,
                 std::string& after);
