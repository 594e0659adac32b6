#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <string>

#include "gallery/common/language.h"
#include "gallery/windows/folder_picker.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/new_folder_dialog.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/platform/forms/user_input.h"

namespace fs = std::filesystem;

namespace {

// The picker shows <temp>/data, which holds the folder "old".
class FolderPicker : public GalleryWindows {
 protected:
  void SetUp() override {
    GalleryWindows::SetUp();
    fs::create_directories(Data() + "/old");
    Form2->DirectoryListBox1->SetDirectory(Data());
    Form2->DriveComboBox1->SetDrive(Data());
  }
  std::string Data() const { return dir.File("data"); }
};

TEST_F(FolderPicker, ANewFolderIsMadeAndOpened) {
  Form2->BitBtn1->Click();
  EXPECT_TRUE(Form3->Visible());
  Form3->Edit1->SetText("new");
  Form3->Button1->Click();
  EXPECT_TRUE(fs::is_directory(Data() + "/new"));
  EXPECT_EQ(Form2->DirectoryListBox1->Directory(), Data() + "/new");
  EXPECT_EQ(Form2->StaticText1->Caption(), Data() + "/new");
  EXPECT_FALSE(Form3->Visible());
  EXPECT_TRUE(asked.empty());
}

// Each opening asks for a new name: an empty field with the focus, so what
// is typed is the name; Return is OK and Escape Cancel. The last name would
// make a folder inside the one it made.
TEST_F(FolderPicker, EachNewFolderStartsWithAnEmptyNameThatTakesTheTyping) {
  // Another window has the focus before each opening, as on a desktop.
  Form1->Show();
  const auto make_folder = [](const char* typed, Qt::Key key) {
    Form1->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Widget()));
    Form2->BitBtn1->Click();
    QWidget* window = Form3->Widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(Form3->Edit1->Text(), "");
    ASSERT_EQ(QApplication::focusWidget(), Form3->Edit1->Widget());
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_FALSE(Form3->Visible());
  };
  make_folder("erster", Qt::Key_Return);
  make_folder("zweiter", Qt::Key_Return);
  make_folder("dritter", Qt::Key_Escape);
  EXPECT_TRUE(fs::is_directory(Data() + "/erster/zweiter"));
  EXPECT_FALSE(fs::exists(Data() + "/erster/erster"));
  EXPECT_FALSE(fs::exists(Data() + "/erster/zweiter/dritter"));
  EXPECT_EQ(Form2->DirectoryListBox1->Directory(), Data() + "/erster/zweiter");
  EXPECT_TRUE(asked.empty());
  Form1->Hide();
}

// Back from New Folder, the picker's "Ok!" has the keyboard: Return then
// confirms the picker rather than opening New Folder again.
TEST_F(FolderPicker, ReturnAfterNewFolderConfirmsThePicker) {
  SetStartBuild(false);  // Ok! would start the run
  ASSERT_TRUE(UserActivate(*Form1));
  ASSERT_TRUE(UserActivate(*Form2));
  UserClick(*Form2->BitBtn1);  // the click gives the button the keyboard
  ASSERT_TRUE(Form3->Visible());
  ASSERT_TRUE(UserActivate(*Form3));
  QTest::keyClicks(QApplication::focusWidget(), "neu");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(Form3->Visible());
  ASSERT_TRUE(UserActivate(*Form2));
  EXPECT_EQ(QApplication::focusWidget(), Form2->BitBtn2->Widget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(Form3->Visible()) << "New Folder again";
  EXPECT_EQ(Form2->DirectoryListBox1->Directory(), Data() + "/neu");
  Form2->Hide();
  Form1->Hide();
}

TEST_F(FolderPicker, NamesThatAreNoSingleFolderAreRefused) {
  for (const char* name : {"", ".", "..", "a/b", "../escape"}) {
    SCOPED_TRACE(name);
    Form3->Show();
    Form3->Edit1->SetText(name);
    asked.clear();
    Form3->Button1->Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("folder name"), std::string::npos) << asked[0].text;
    EXPECT_TRUE(Form3->Visible());  // open for a better name
    EXPECT_EQ(Form2->DirectoryListBox1->Directory(), Data());
  }
  EXPECT_FALSE(fs::exists(dir.File("escape")));
  EXPECT_FALSE(fs::exists(Data() + "/a"));
  Form3->Edit1->SetText("unwanted");
  Form3->Button2->Click();  // Cancel
  EXPECT_FALSE(Form3->Visible());
  EXPECT_FALSE(fs::exists(Data() + "/unwanted"));
}

TEST_F(FolderPicker, AFolderThatCannotBeMadeLeavesThePickerWhereItWas) {
  Form3->Show();
  Form3->Edit1->SetText("old");  // exists already
  Form3->Button1->Click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Fehler beim erstellen des Verzeichnises.");
  EXPECT_EQ(Form2->DirectoryListBox1->Directory(), Data());
  EXPECT_FALSE(Form3->Visible());
}

TEST_F(FolderPicker, AVolumeThatCannotBeReadKeepsThePickerWhereItWas) {
  TForm2& d = *Form2;
  d.DirectoryListBox1->SetItemIndex(d.DirectoryListBox1->Count() - 1);  // "old" picked
  const int picked = d.DirectoryListBox1->ItemIndex();
  d.DriveComboBox1->Items().Add(dir.File("unmounted"));
  d.DriveComboBox1->SetItemIndex(d.DriveComboBox1->Items().Count() - 1);
  for (const char* language : {"ger", "eng"}) {
    SetLanguage(language);
    asked.clear();
    d.DriveComboBox1Change(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, InLanguage("Das Laufwerk ist nicht bereit!", "The drive is not ready!"));
    EXPECT_EQ(d.DirectoryListBox1->Directory(), Data());
    EXPECT_EQ(d.DirectoryListBox1->ItemIndex(), picked);
    d.DriveComboBox1->SetItemIndex(d.DriveComboBox1->Items().Count() - 1);
  }
  d.DriveComboBox1->SetItemIndex(0);  // "/"
  d.DriveComboBox1Change(nullptr);
  EXPECT_EQ(d.DirectoryListBox1->Directory(), "/");
  EXPECT_EQ(d.StaticText1->Caption(), "/");
}

}  // namespace
