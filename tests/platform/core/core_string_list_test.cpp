/*
 * Tests TStringList: splitting text at CR LF, LF or CR, joining with CR LF after every line,
 * editing by index with EStringListError for indexes outside the list, and saving and loading
 * files as UTF-8 or Windows-1252.
 */
#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "platform/core/string_list.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;

TEST(StringList, SplitsTextAtEveryKindOfLineEnd) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {{"", {}},
               {"a", {"a"}},
               {"a\r\nb\r\n", {"a", "b"}},
               {"a\nb\rc", {"a", "b", "c"}},
               {"a\r\n\r\nb", {"a", "", "b"}},
               {"\r\n", {""}}};
  for (const auto& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Lines(), c.lines) << c.text;
  }
  TStringList list({"x", "y"});
  EXPECT_EQ(list.Text(), "x\r\ny\r\n");
}

TEST(StringList, EditsAndRefusesIndexesOutside) {
  TStringList list;
  // Add returns the new index. Insert also takes an index equal to Count, as Insert(2, "c") does
  // on two lines, to add at the end.
  EXPECT_EQ(list.Add("b"), 0);
  list.Insert(0, "a");
  list.Insert(2, "c");
  list.SetStrings(1, "B");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "B", "c"}));
  // IndexOf ignores case, so "b" finds "B" at index 1.
  EXPECT_EQ(list.IndexOf("b"), 1);
  EXPECT_EQ(list.IndexOf("z"), -1);
  list.Delete(0);
  EXPECT_EQ(list[0], "B");
  try {
    list.Strings(2);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
  EXPECT_THROW(list.Insert(5, "x"), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
}

TEST(StringList, FilesKeepEveryCharacter) {
  TempDir dir;
  TStringList list({"Grüße", "€ and ∑"});
  list.SaveToFile(dir.File("a.txt"));
  EXPECT_EQ(ReadFileBytes(dir.File("a.txt")), "Gr\xC3\xBC\xC3\x9F" "e\r\n\xE2\x82\xAC and \xE2\x88\x91\r\n")
      << "a text beyond Windows-1252 is written as UTF-8";
  TStringList back;
  back.LoadFromFile(dir.File("a.txt"));
  EXPECT_EQ(back.Lines(), list.Lines());

  // Bytes that are not valid UTF-8 are read as Windows-1252, so 0xFC and 0xDF come back as ü and
  // ß.
  WriteFileBytes(dir.File("old.txt"), "Gr\xFC\xDF" "e\r\nzwei");  // a Windows file
  back.LoadFromFile(dir.File("old.txt"));
  EXPECT_EQ(back.Lines(), (std::vector<std::string>{"Grüße", "zwei"}));
  EXPECT_THROW(back.LoadFromFile(dir.File("missing.txt")), EInOutError);
}
