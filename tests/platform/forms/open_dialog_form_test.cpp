// The open dialog's own window lists file names as bytes: a name that is not
// valid UTF-8 is listed and chosen with its exact bytes.
#include "platform/forms/open_dialog_form.h"

#include <gtest/gtest.h>

#include <QListWidget>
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

}  // namespace
