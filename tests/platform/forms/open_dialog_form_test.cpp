// The open dialog's own window lists file names as bytes: a name that is not
// valid UTF-8 is listed and chosen with its exact bytes. A name typed into
// its file-name field is taken as in any file dialog.
#include "platform/forms/open_dialog_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/forms/modal_result.h"
#include "tests/support/temp_dir.h"

namespace {

class OpenDialogForm : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path() / "Urlaub \xE9t\xE9");  // Latin-1, not UTF-8
    for (const char* name : {"Bild \xFF.jpg", "Strand.JPG", "karte.bmp", "notiz.txt", "Urlaub \xE9t\xE9/Meer \xE4.jpg"})
      WriteFileBytes(dir.File(name), "x");
    dialog.Filter = "Bilder|*.jpg;*.bmp|Alle Dateien|*.*";
    dialog.InitialDir = dir.Folder();
    dialog.Options = ofAllowMultiSelect;
  }
  std::vector<std::string> Listed(TOpenDialogForm& form) { return form.FileList->Items().Lines(); }
  QListWidget* List(TOpenDialogForm& form) { return static_cast<QListWidget*>(form.FileList->Widget()); }

  testing_support::TempDir dir;
  TOpenDialog dialog;
};

TEST_F(OpenDialogForm, ListsAndChoosesNamesWithTheirBytes) {
  TOpenDialogForm form(dialog);
  EXPECT_EQ(Listed(form), (std::vector<std::string>{"Bild \xFF.jpg", "Strand.JPG", "karte.bmp"}));
  EXPECT_EQ(List(form)->item(0)->text(), QString::fromUtf8("Bild \uFFFD.jpg"));  // shown replaced
  form.OpenButton->Click();
  EXPECT_EQ(form.ModalResult(), mrNone);  // nothing picked: the dialog stays

  form.PickFiles({"Bild \xFF.jpg", "karte.bmp"});
  form.OpenButton->Click();
  EXPECT_EQ(form.ModalResult(), mrOk);
  EXPECT_EQ(form.Chosen(), (std::vector<std::string>{dir.File("Bild \xFF.jpg"), dir.File("karte.bmp")}));
  EXPECT_EQ(form.FilterIndex(), 1);
}

TEST_F(OpenDialogForm, FiltersAndFoldersChangeTheList) {
  dialog.FilterIndex = 2;
  TOpenDialogForm form(dialog);
  EXPECT_EQ(Listed(form), (std::vector<std::string>{"Bild \xFF.jpg", "Strand.JPG", "karte.bmp", "notiz.txt"}));
  form.Types->SetItemIndex(0);
  form.Types->OnChange(form.Types);
  EXPECT_EQ(Listed(form).size(), 3u);

  // Into the folder so named, as a double click does, then open its file as
  // a double click or Enter on it does.
  int line = -1;
  for (int i = 0; i < form.Folders->Count(); ++i)
    if (form.Folders->ItemPath(i) == dir.File("Urlaub \xE9t\xE9")) line = i;
  ASSERT_GE(line, 0);
  form.Folders->OpenItem(line);
  EXPECT_EQ(Listed(form), std::vector<std::string>{"Meer \xE4.jpg"});
  emit List(form)->itemActivated(List(form)->item(0));
  EXPECT_EQ(form.ModalResult(), mrOk);
  EXPECT_EQ(form.Chosen(), std::vector<std::string>{dir.File("Urlaub \xE9t\xE9/Meer \xE4.jpg")});
}

// A single-choice dialog opens where its file name lies, with that file picked.
TEST_F(OpenDialogForm, StartsAtItsFileName) {
  dialog.InitialDir.clear();
  dialog.Options = 0;
  dialog.FileName = dir.File("Urlaub \xE9t\xE9/Meer \xE4.jpg");
  TOpenDialogForm form(dialog);
  EXPECT_EQ(form.Folders->Directory(), dir.File("Urlaub \xE9t\xE9"));
  form.OpenButton->Click();
  EXPECT_EQ(form.Chosen(), std::vector<std::string>{dialog.FileName});
}

// Typing into the file-name field and pressing Enter: each row types its
// texts in turn (Enter after each) and ends with the dialog's state.
TEST_F(OpenDialogForm, TakesTypedNames) {
  const std::string root = dir.Path().string(), holiday = dir.File("Ferien");
  std::filesystem::create_directories(holiday);
  WriteFileBytes(holiday + "/M\xC3\xB6we.jpg", "x");
  WriteFileBytes(dir.File("rose.jpg"), "x");
  WriteFileBytes(dir.File("wizard.jpg"), "x");
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    bool several;
    TModalResult result;
    std::vector<std::string> chosen;
    std::string folder;  // shown at the end
  };
  const std::vector<Case> cases = {
      {"a name in the folder shown", {"rose.jpg"}, false, mrOk, {dir.File("rose.jpg")}, root},
      {"an absolute path", {holiday + "/M\xC3\xB6we.jpg"}, false, mrOk, {holiday + "/M\xC3\xB6we.jpg"}, root},
      {"a folder, then a name there", {holiday, "M\xC3\xB6we.jpg"}, false, mrOk, {holiday + "/M\xC3\xB6we.jpg"}, holiday},
      {"a folder path ending in a slash", {holiday + "/"}, false, mrNone, {}, holiday},
      {"a relative path upwards", {holiday, "../karte.bmp"}, false, mrOk, {dir.File("karte.bmp")}, holiday},
      {"several in quotes", {"\"rose.jpg\" \"wizard.jpg\""}, true, mrOk,
       {dir.File("rose.jpg"), dir.File("wizard.jpg")}, root},
      {"a folder, then several there", {holiday, root + "/", "\"rose.jpg\" \"karte.bmp\""}, true, mrOk,
       {dir.File("rose.jpg"), dir.File("karte.bmp")}, root},
      {"several where one is taken", {"\"rose.jpg\" \"wizard.jpg\""}, false, mrNone, {}, root},
      {"a missing file", {"tulpe.jpg"}, false, mrNone, {}, root},
      {"one missing of several", {"\"rose.jpg\" \"tulpe.jpg\""}, true, mrNone, {}, root},
      {"a missing folder", {dir.File("nirgends") + "/"}, false, mrNone, {}, root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog.Options = c.several ? ofAllowMultiSelect : 0;
    TOpenDialogForm form(dialog);
    auto* field = static_cast<QLineEdit*>(form.NameEdit->Widget());
    for (const std::string& text : c.typed) {
      field->setText(QString::fromStdString(text));
      QTest::keyClick(field, Qt::Key_Return);
    }
    EXPECT_EQ(form.ModalResult(), c.result);
    EXPECT_EQ(form.Chosen(), c.chosen);
    EXPECT_EQ(form.FileList->Directory(), c.folder);
  }
}

// The name the dialog offers is selected when it opens, so typing replaces
// it rather than adding to it; the offered name itself is still taken.
TEST_F(OpenDialogForm, TypingReplacesTheOfferedName) {
  WriteFileBytes(dir.File("big10000.tt2"), "x");
  WriteFileBytes(dir.File("XYZ.tt2"), "x");
  dialog.Filter = "Projekte|*.tt2";
  dialog.Options = 0;
  dialog.FileName = dir.File("big10000.tt2");
  for (const char* typed : {"XYZ.tt2", ""}) {
    SCOPED_TRACE(typed);
    TOpenDialogForm form(dialog);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    ASSERT_EQ(QApplication::focusWidget(), form.NameEdit->Widget());
    EXPECT_EQ(form.NameEdit->Text(), "big10000.tt2");
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(form.Chosen(), std::vector<std::string>{dir.File(*typed ? typed : "big10000.tt2")});
    form.Hide();
  }
}

// A picked file shows in the field; Open then takes its exact bytes, and
// Escape cancels.
TEST_F(OpenDialogForm, PickedNamesShowInTheField) {
  TOpenDialogForm form(dialog);
  auto* field = static_cast<QLineEdit*>(form.NameEdit->Widget());
  form.PickFiles({"Bild \xFF.jpg", "karte.bmp"});
  EXPECT_EQ(field->text(), QString::fromUtf8("\"Bild \uFFFD.jpg\" \"karte.bmp\""));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(form.Chosen(), (std::vector<std::string>{dir.File("Bild \xFF.jpg"), dir.File("karte.bmp")}));

  TOpenDialogForm other(dialog);
  other.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(other.Widget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(other.ModalResult(), mrCancel);
  EXPECT_EQ(QApplication::focusWidget(), other.NameEdit->Widget());  // typing goes to the file name
  other.Hide();
}

// Every picked file is chosen, however many: the names of a whole folder of
// camera pictures pass what the file-name field holds (32,767 characters,
// about 1,260 such names).
TEST_F(OpenDialogForm, EveryPickedFileIsChosenHoweverMany) {
  for (const int count : {1500, 20000}) {
    SCOPED_TRACE(count);
    const std::string folder = dir.File("Kamera " + std::to_string(count));
    std::filesystem::create_directories(folder);
    std::vector<std::string> pictures;
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "IMG_202606%02d_%06d.jpg", 1 + i / 10000, i % 10000 * 7);
      pictures.push_back(folder + "/" + name);
      WriteFileBytes(pictures.back(), "");
    }
    dialog.InitialDir = folder;
    TOpenDialogForm form(dialog);
    ASSERT_EQ(Listed(form).size(), static_cast<size_t>(count));
    QTest::keyClick(List(form), Qt::Key_A, Qt::ControlModifier);  // select all
    EXPECT_LT(form.NameEdit->Text().size(), pictures.size() * 26);  // the field holds only the first names
    form.OpenButton->Click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    ASSERT_EQ(form.Chosen().size(), pictures.size());
    EXPECT_EQ(form.Chosen(), pictures);
  }
}

}  // namespace
