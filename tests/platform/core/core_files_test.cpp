/*
 * Tests the file helpers: whole-file reading, writing and appending, error messages that carry the
 * path and the system reason, wildcard masks, directory listing, path splitting, and the program
 * folder with its override. The ReplaceFile tests check that failed writes leave nothing behind
 * and that modes and links survive. TempDir gives each test a folder of its own, and FileSizeLimit
 * makes writes beyond a given size fail with EFBIG.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/app_path.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/replacing_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;

TEST(Files, RoundTripAllByteValues) {
  TempDir dir;
  std::string bytes;
  // The 5000 bytes cycle through every value from 0 to 255 more than 19 times, so zero bytes and
  // high bytes inside the data must survive the round trip.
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
    // The message holds both the path and the system text for ENOENT, and ErrorCode returns the
    // errno value itself.
    EXPECT_NE(e.Message().find(dir.File("missing.txt")), std::string::npos);
    EXPECT_NE(e.Message().find(SystemErrorText(ENOENT)), std::string::npos);
    EXPECT_EQ(e.ErrorCode(), ENOENT);
  }
  // A write into a folder that does not exist and a read of a folder both throw EInOutError too.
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
  // Only plain files are listed, in name order ("a.gif" before "b.JPG"). The folder "sub.jpg" is
  // left out although its name matches, and a folder that does not exist gives an empty list
  // rather than an error.
  EXPECT_EQ(FindFiles(dir.Folder(), "*.gif;*.jpg"), (std::vector<std::string>{"a.gif", "b.JPG"}));
  EXPECT_TRUE(FindFiles(dir.File("missing"), "*.*").empty());
}

TEST(Files, PathPieces) {
  EXPECT_EQ(ExtractFileName("/a/b/c.jpg"), "c.jpg");
  EXPECT_EQ(ExtractFilePath("/a/b/c.jpg"), "/a/b/");
  // The extension comes only from the last part of the path, so the dot in "/a.d" does not count.
  // ChangeFileExt appends when there is no extension and replaces only the last one.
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
  // AppPath adds the trailing slash to the override. The override is shared state, so the test
  // must clear it with an empty string, which restores the executable's folder.
  SetAppPathOverride("/tmp/x");
  EXPECT_EQ(AppPath(), "/tmp/x/");
  SetAppPathOverride("");
  EXPECT_EQ(AppPath(), real);
}

TEST(AppPath, IsTheProgramFolderEndingInSlash) {
  TempDir dir;
  // The TempDir path is given without a trailing slash, but AppPath returns it in the Folder()
  // form, which has one.
  SetAppPathOverride(dir.Path().string());
  EXPECT_EQ(AppPath(), dir.Folder());
  SetAppPathOverride("");
  const std::string real = AppPath();
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real.back(), '/');
  EXPECT_TRUE(DirectoryExists(real));
}

namespace {

// A write that fails part way (a full disk, an error while producing the
// bytes) leaves the old file whole and no temporary file beside it; a new
// file that fails is not there at all.
TEST(ReplaceFile, FailedWritesKeepTheOldFile) {
  TempDir dir;
  const std::string old_file = dir.File("alt.html"), new_file = dir.File("neu.html");
  WriteFileBytes(old_file, "<html>old</html>");
  const std::string big(100000, 'x');
  const struct {
    const char* name;
    std::function<void(const std::string&)> write;
  } failures[] = {
      {"disk full", [&](const std::string& path) {
         // FileSizeLimit stops files at 1000 bytes while it is in scope, so the 100000-byte write
         // fails part way.
         testing_support::FileSizeLimit limit(1000);
         WriteFileBytes(path, big);
       }},
      {"producer fails", [&](const std::string& path) {
         // The producer writes half a page and then throws, and ReplaceFile lets that EInOutError
         // reach the caller.
         ReplaceFile(path, [](TStream& file) {
           file.WriteString("<html>half");
           throw EInOutError("Cannot read file \"source\": gone", 5);
         });
       }},
  };
  // Each kind of failure runs twice: once over the existing file and once for a file that is not
  // there yet.
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    EXPECT_THROW(f.write(old_file), EInOutError);
    EXPECT_THROW(f.write(new_file), EInOutError);
    EXPECT_EQ(ReadFileBytes(old_file), "<html>old</html>");
    EXPECT_FALSE(FileExists(new_file));
    // Only the old file is in the folder afterwards; neither failed write leaves any other file
    // behind.
    EXPECT_EQ(FindFiles(dir.Folder(), "*"), std::vector<std::string>{"alt.html"});
  }
  try {
    testing_support::FileSizeLimit limit(1000);
    WriteFileBytes(old_file, big);
  } catch (const EInOutError& e) {
    // The error text holds the quoted path followed by the EFBIG reason.
    EXPECT_NE(e.Message().find("\"" + old_file + "\": " + SystemErrorText(EFBIG)), std::string::npos) << e.Message();
  }
}

// The written file takes the place of the old one with the old one's
// permissions; a new file gets the usual ones; a link stays a link.
TEST(ReplaceFile, PermissionsAndLinksAreKept) {
  TempDir dir;
  const std::string read_only = dir.File("fest.txt"), fresh = dir.File("neu.txt");
  WriteFileBytes(read_only, "old");
  // 0440 gives only read rights, yet the next write must still succeed and the file must keep
  // 0440.
  chmod(read_only.c_str(), 0440);
  WriteFileBytes(read_only, "new");
  WriteFileBytes(fresh, "new");
  const std::string target = dir.File("sub/ziel.txt"), link = dir.File("link.txt");
  ForceDirectories(dir.File("sub"));
  ASSERT_EQ(symlink("sub/ziel.txt", link.c_str()), 0);  // pointing at a file not there yet
  // Writing through the link creates its target, and the link is left in place rather than
  // replaced by a plain file.
  WriteFileBytes(link, "through the link");

  // umask can only be read by setting it, so it is set to 0 and put back at once. A new file is
  // expected to get 0666 minus this mask.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(read_only.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0440u);
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFileBytes(target), "through the link");
  EXPECT_EQ(ReadFileBytes(read_only), "new");
  // 255 bytes is the common Linux limit for a single name in a path, so writing still has to work
  // for a name of exactly that length.
  const std::string longest = dir.File(std::string(255, 'n'));
  WriteFileBytes(longest, "a name of 255 bytes");
  EXPECT_EQ(ReadFileBytes(longest), "a name of 255 bytes");
}

}  // namespace
