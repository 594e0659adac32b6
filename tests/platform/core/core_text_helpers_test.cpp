/*
 * Tests ReadFileToString on sizes around its 2048-byte chunk and on failure; ReplaceText, which
 * replaces every match and carries on after the inserted text; and SplitAtText and SplitAtChar,
 * which split at the first separator.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/text_helpers.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;

namespace {

std::string AllBytes(size_t length) {
  std::string bytes;
  // Since 7 shares no factor with 256, every run of 256 bytes holds each value once, and
  // neighbouring bytes always differ.
  for (size_t i = 0; i < length; ++i) bytes += static_cast<char>((i * 7) % 256);
  return bytes;
}

}  // namespace

TEST(ReadFileToString, ReadsWholeFilesAcrossChunkBoundaries) {
  TempDir dir;
  // Empty, exactly one chunk, one byte more than two chunks (2048 + 2048 + 1).
  for (size_t length : {size_t{0}, size_t{1}, size_t{2048}, size_t{4097}}) {
    const std::string bytes = AllBytes(length);
    WriteFileBytes(dir.File("f.bin"), bytes);
    EXPECT_EQ(ReadFileToString(dir.File("f.bin")), bytes) << length;
  }
}

TEST(ReadFileToString, FailuresRaiseInOutErrorNamingTheFile) {
  TempDir dir;
  try {
    ReadFileToString(dir.File("missing.dat"));
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), ENOENT);
    EXPECT_NE(e.Message().find(dir.File("missing.dat")), std::string::npos);
  }
  // Reading a folder fails with EInOutError rather than returning an empty text.
  EXPECT_THROW(ReadFileToString(dir.Folder()), EInOutError);
}

TEST(ReplaceText, ReplacesEveryOccurrenceWithoutRescanning) {
  struct Case {
    std::string old_text, new_text, text, expected;
  } cases[] = {
      {".", "-", "07.12.2026", "07-12-2026"},
      {"a", "aa", "aa", "aaaa"},
      {"ab", "b", "aabb", "abb"},
      {"xx", "", "xxxxx", "x"},
      {"", "y", "abc", "abc"},
      {"q", "r", "abc", "abc"},
      {std::string("\0", 1), "\r\n", std::string("a\0b\0", 4), "a\r\nb\r\n"},
  };
  for (auto& c : cases) {
    ReplaceText(c.old_text, c.new_text, c.text);
    EXPECT_EQ(c.text, c.expected) << c.old_text << " -> " << c.new_text;
  }
}

TEST(Split, PartsBeforeAndAfterTheFirstSeparator) {
  struct Case {
    std::string separator, text, before, after;
  } cases[] = {
      {"~", "name~host~user", "name", "host~user"},
      {"~", "~", "", ""},
      {"$", "abc", "", "abc"},
      {"<link>", "a<link>b<link>c", "a", "b<link>c"},
      {"</version>", "1.6</version>rest", "1.6", "rest"},
      // A missing separator of several characters keeps the whole text, as for one character.
      {"<link>", "abcdefgh", "", "abcdefgh"},
      {"", "abc", "", "abc"},
  };
  for (const auto& c : cases) {
    // Both outputs start as "stale" to show that they are always overwritten. For one-character
    // separators, SplitAtChar must give the same results.
    std::string before = "stale", after = "stale";
    SplitAtText(c.separator, c.text, before, after);
    EXPECT_EQ(before, c.before) << c.separator << " in " << c.text;
    EXPECT_EQ(after, c.after) << c.separator << " in " << c.text;
    if (c.separator.size() != 1) continue;
    before = after = "stale";
    SplitAtChar(c.separator[0], c.text, before, after);
    EXPECT_EQ(before, c.before) << c.separator << " in " << c.text;
    EXPECT_EQ(after, c.after) << c.separator << " in " << c.text;
  }
}
