#include <gtest/gtest.h>

#include "platform/core/app_path.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;

TEST(Files, RoundTripAllByteValues) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i % 256);
  WriteFileBytes(dir.File("a.bin"), bytes);
  EXPECT_EQ(ReadFileBytes(dir.File("a.bin")), bytes);
  AppendFileBytes(dir.File("a.bin"), "xy");
  EXPECT_EQ(ReadFileBytes(dir.File("a.bin")), bytes + "xy");
}

TEST(Files, FailuresNameThePathAndTheReason) {
  TempDir dir;
  try {
    ReadFileBytes(dir.File("missing.txt"));
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find(dir.File("missing.txt")), std::string::npos);
    EXPECT_NE(e.Message().find(SystemErrorText(ENOENT)), std::string::npos);
    EXPECT_EQ(e.ErrorCode(), ENOENT);
  }
  EXPECT_THROW(WriteFileBytes(dir.File("no/such/folder/x"), "x"), EInOutError);
  EXPECT_THROW(ReadFileBytes(dir.Folder()), EInOutError);
}

TEST(Files, MasksMatchCaseInsensitivelyAsWindowsDid) {
  struct Case {
    const char* name;
    const char* masks;
    bool match;
  } cases[] = {
      {"th_0.jpg", "*.gif;*.jpg", true},   {"TH_0.JPG", "*.gif;*.jpg", true},
      {"th_0.GiF", "*.gif;*.jpg", true},   {"index.html", "*.gif;*.jpg", false},
      {"a.jpg.txt", "*.jpg", false},       {"noext", "*.*", true},
      {"a.b", "?.b", true},                {"ab.b", "?.b", false},
      {"x.jpeg", "*.jpg", false},          {"x.jpg", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.masks), c.match) << c.name << " " << c.masks;
}

TEST(Files, FindFilesListsMatchingPlainFiles) {
  TempDir dir;
  for (const char* n : {"b.JPG", "a.gif", "c.txt"}) WriteFileBytes(dir.File(n), "x");
  ForceDirectories(dir.File("sub.jpg/deeper"));
  EXPECT_TRUE(DirectoryExists(dir.File("sub.jpg/deeper")));
  EXPECT_EQ(FindFiles(dir.Folder(), "*.gif;*.jpg"), (std::vector<std::string>{"a.gif", "b.JPG"}));
  EXPECT_TRUE(FindFiles(dir.File("missing"), "*.*").empty());
}

TEST(Files, PathPieces) {
  EXPECT_EQ(ExtractFileName("/a/b/c.jpg"), "c.jpg");
  EXPECT_EQ(ExtractFilePath("/a/b/c.jpg"), "/a/b/");
  EXPECT_EQ(ExtractFileExt("/a.d/b"), "");
  EXPECT_EQ(ExtractFileExt("/a/b.tar.GZ"), ".GZ");
  EXPECT_EQ(ChangeFileExt("/a.d/b", ".pdf"), "/a.d/b.pdf");
  EXPECT_EQ(ChangeFileExt("/a/b.x", ".pdf"), "/a/b.pdf");
}

TEST(AppPath, IsTheExecutablesFolderUnlessOverridden) {
  std::string real = AppPath();
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real.back(), '/');
  EXPECT_TRUE(DirectoryExists(real));
  SetAppPathOverride("/tmp/x");
  EXPECT_EQ(AppPath(), "/tmp/x/");
  SetAppPathOverride("");
  EXPECT_EQ(AppPath(), real);
}
