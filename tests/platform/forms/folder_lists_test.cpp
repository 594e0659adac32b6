/*
 * Exercises the folder list, the file list and the drive combo box against a temporary tree that
 * each test builds afresh. The tree holds two visible folders (one with a subfolder), a dot-named
 * folder that must stay out of the lists, and a plain file. Paths flattens the folder list to full
 * paths so a whole list can be compared at once. AncestorsOf builds the leading lines the folder
 * list shows for a folder's chain from the root. Each control gets the fixture's form as its owner
 * and is never deleted by the tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/forms/folder_lists.h"
#include "platform/forms/form.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Paths(const TDirectoryListBox& list) {
  std::vector<std::string> paths;
  for (int i = 0; i < list.Count(); ++i) paths.push_back(list.ItemPath(i));
  return paths;
}

// The root's lines down to the folder, each folder once.
std::vector<std::string> AncestorsOf(const std::string& folder) {
  std::vector<std::string> lines{"/"};
  std::string path;
  // relative_path drops the root, so "/tmp/x" yields "/", "/tmp" and "/tmp/x".
  for (const auto& part : fs::path(folder).relative_path()) {
    path += "/" + part.string();
    lines.push_back(path);
  }
  return lines;
}

class FolderLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // create_directories makes any missing parents. ".hidden" is there to prove that dot-named
    // folders are left out.
    for (const char* folder : {"Beta", "alpha", "alpha/inner", ".hidden"}) fs::create_directories(dir.Path() / folder);
    WriteFileBytes(dir.File("plain.txt"), "x");
  }
  std::string Root() const { return dir.Path().string(); }
  testing_support::TempDir dir;
  TForm form;
};

TEST_F(FolderLists, TheWayFromTheRootThenTheVisibleSubfoldersSorted) {
  auto* list = new TDirectoryListBox(&form);
  int changes = 0;
  list->OnChange = [&](TObject*) { ++changes; };
  list->SetDirectory(dir.Folder());  // a trailing "/" names the same folder
  EXPECT_EQ(list->Directory(), Root());
  std::vector<std::string> expected = AncestorsOf(Root());
  // Subfolders sort without regard to case, so alpha comes before Beta, though 'B' precedes 'a' in
  // byte order.
  expected.push_back(Root() + "/alpha");
  expected.push_back(Root() + "/Beta");
  EXPECT_EQ(Paths(*list), expected);
  // The selected line is the current folder itself, which is the last of the ancestor lines.
  EXPECT_EQ(list->ItemIndex(), static_cast<int>(AncestorsOf(Root()).size()) - 1);
  EXPECT_EQ(changes, 1);
  list->SetDirectory(Root() + "/alpha/..");  // the same folder again: no change
  EXPECT_EQ(changes, 1);

  list->SetDirectory("/");
  EXPECT_EQ(list->ItemPath(0), "/");
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(list->Directory(), "/");
}

TEST_F(FolderLists, AFolderThatCannotBeReadLeavesTheListAsItWas) {
  auto* list = new TDirectoryListBox(&form);
  list->SetDirectory(Root());
  const std::vector<std::string> before = Paths(*list);
  int changes = 0;
  list->OnChange = [&](TObject*) { ++changes; };
  // A missing path and a path that names a file both throw. Neither may change Directory or the
  // lines, or fire OnChange.
  for (const std::string& bad : {Root() + "/missing", Root() + "/plain.txt"}) {
    EXPECT_THROW(list->SetDirectory(bad), EInOutError) << bad;
    EXPECT_EQ(list->Directory(), Root());
    EXPECT_EQ(Paths(*list), before);
  }
  EXPECT_EQ(changes, 0);
  // An index one past the last line throws.
  EXPECT_THROW(list->ItemPath(list->Count()), Exception);
}

TEST_F(FolderLists, OpeningALineAndReadingAgain) {
  auto* list = new TDirectoryListBox(&form);
  list->SetDirectory(Root());
  int changes = 0;
  list->OnChange = [&](TObject*) { ++changes; };
  list->OpenItem(list->Count() - 2);  // "alpha"
  EXPECT_EQ(list->Directory(), Root() + "/alpha");
  // Opening a line reads the new folder, so its subfolder inner is now the last line.
  EXPECT_EQ(list->ItemPath(list->Count() - 1), Root() + "/alpha/inner");
  EXPECT_EQ(changes, 1);

  fs::create_directory(dir.Path() / "alpha" / "made");
  // Update reads the same folder again. The new folder sorts after inner, and OnChange stays quiet
  // because Directory is unchanged.
  list->Update();
  EXPECT_EQ(list->ItemPath(list->Count() - 1), Root() + "/alpha/made");
  EXPECT_EQ(changes, 1);
}

TEST_F(FolderLists, ADoubleClickOpensTheFolderOfTheLine) {
  form.SetBounds(0, 0, 400, 400);
  auto* list = new TDirectoryListBox(&form);
  list->SetBounds(0, 0, 380, 380);
  list->SetDirectory(Root());
  form.Show();
  int changes = 0;
  list->OnChange = [&](TObject*) { ++changes; };
  auto* widget = static_cast<QListWidget*>(list->Widget());
  const int beta = list->Count() - 1;
  const QRect line = widget->visualItemRect(widget->item(beta));
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, line.center());  // a double click's first half
  QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, line.center());
  QApplication::processEvents();
  EXPECT_EQ(list->Directory(), Root() + "/Beta");
  EXPECT_EQ(changes, 1);
}

TEST_F(FolderLists, NamesThatAreNotUtf8KeepTheirBytes) {
  const std::string odd = Root() + "/caf\xe9";
  fs::create_directory(odd);
  auto* list = new TDirectoryListBox(&form);
  list->SetDirectory(Root());
  const std::vector<std::string> paths = Paths(*list);
  // The listed path must match the created bytes exactly, with no conversion on the way.
  EXPECT_NE(std::find(paths.begin(), paths.end(), odd), paths.end());
  list->SetDirectory(odd);
  EXPECT_EQ(list->Directory(), odd);
}

TEST_F(FolderLists, FileListShowsTheMatchingFilesWithoutRegardToCase) {
  for (const char* name : {"b.jpg", "a.GIF", "c.bmp", "d.jpg.txt"}) WriteFileBytes(dir.File(name), "x");
  auto* files = new TFileListBox(&form);
  // Masks are split at ';' and matched without regard to case. So a.GIF is listed, while c.bmp and
  // d.jpg.txt are not.
  files->SetMask("*.gif;*.jpg");
  files->SetDirectory(Root());
  // Only the matching file names are listed, sorted, with no folders among them.
  EXPECT_EQ(files->Items().Lines(), (std::vector<std::string>{"a.GIF", "b.jpg"}));
  WriteFileBytes(dir.File("e.jpg"), "x");
  files->Update();
  // Update reads the folder again, and e.jpg makes three.
  EXPECT_EQ(files->Items().Count(), 3);
}

TEST_F(FolderLists, DriveListOffersTheRootAndHomeAndPicksTheRootThatHoldsAFolder) {
  auto* drives = new TDriveComboBox(&form);
  ASSERT_GE(drives->Items().Count(), 1);
  // The root is the first entry and the drive chosen at the start.
  EXPECT_EQ(drives->Items()[0], "/");
  EXPECT_EQ(drives->Drive(), "/");
  drives->Items().Add(Root());  // a volume mounted there
  // Both "/" and Root() contain this folder, and the longer entry, Root(), is picked.
  drives->SetDrive(Root() + "/alpha/inner");
  EXPECT_EQ(drives->Drive(), Root());
  drives->SetDrive(Root() + "x");  // a name that only starts the same
  EXPECT_NE(drives->Drive(), Root());
  // No added entry contains /usr, so the root is picked.
  drives->SetDrive("/usr");
  EXPECT_EQ(drives->Drive(), "/");
}

}  // namespace
