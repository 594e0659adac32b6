// Gallery projects in use by the build run: a project carries everything a
// run needs, and paths that a project brings from another system are
// refused before anything is made of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "gallery/project/project_file.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/main_window.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

namespace {

using Files = std::map<std::string, std::string>;

// Every file and folder below `folder`, by its path there; folders hold "".
Files FilesBelow(const std::string& folder) {
  Files files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    files[name] = entry.is_directory() ? "" : ReadFileBytes(entry.path().string());
  }
  return files;
}

class ProjectRun : public GalleryWindows {
 protected:
  void UseBackground(const std::string& path) {
    Form6->Label1->SetCaption(path);
    Form6->Image1->Picture().LoadFromFile(path);
  }
};

// The project goes through the File menu and a restart of the windows; the
// thumbnails run after loading writes the same files as the run before.
TEST_F(ProjectRun, ALoadedProjectBuildsTheSameThumbnails) {
  REQUIRE_TOOL("convert");
  ListPictures(2, 640, 480);
  WriteTestBmp(dir.File("small.bmp"), 90, 70);
  AddEntry(dir.File("small.bmp"));
  auto gif = testing_support::RunTool({"convert", "-size", "300x200", "xc:none", "-fill", "red", "-draw",
                                       "rectangle 10,8 250,150", dir.File("clear.gif")});
  ASSERT_EQ(gif.exit_code, 0) << gif.output;
  AddEntry(dir.File("clear.gif"));
  WriteTestJpeg(dir.File("paper.jpg"), 40, 30);

  // Each differs from what fresh windows hold: mode, destination, sizes.
  const struct {
    const char* name;
    std::function<void()> options;
  } cases[] = {
      {"relative size", [] { Form1->Edit1->SetText("35"); }},
      {"fixed size and a background",
       [this] {
         Form1->RadioButton2->SetChecked(true);
         Form1->Edit2->SetText("70");
         Form1->Edit3->SetText("90");
         UseBackground(dir.File("paper.jpg"));
       }},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kept = dir.File("before" + std::to_string(number));
    chosen_file = dir.File("project" + std::to_string(number++));
    Form1->Timer1Timer(nullptr);  // captions applied, as in a program that has been running
    c.options();
    Form1->BitBtn2Click(nullptr);
    const Files before = FilesBelow(Out(""));
    ASSERT_TRUE(before.count("th_3.gif")) << testing::PrintToString(before.size());
    std::filesystem::rename(Out(""), kept);
    Form1->Save1Click(nullptr);

    const std::vector<std::string> pictures = Form1->ListBox1->Items().Lines();
    FreshWindows();
    ASSERT_NE(Form1->Label2->Caption(), Out("")) << "fresh windows hold the project's destination";
    Form1->Timer1Timer(nullptr);
    chosen_file += ".tt2";
    Form1->Load1Click(nullptr);
    EXPECT_EQ(Form1->ListBox1->Items().Lines(), pictures);
    Form1->BitBtn2Click(nullptr);
    const Files after = FilesBelow(Out(""));
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [file, bytes] : before) {
      ASSERT_TRUE(after.count(file)) << file;
      EXPECT_TRUE(after.at(file) == bytes) << file;
    }
    std::filesystem::remove_all(Out(""));
  }
}

// Runs `body` with the working folder in a fresh folder of its own, where
// anything made of a relative path would land.
void InEmptyWorkingFolder(const std::function<void(const std::string&)>& body) {
  testing_support::TempDir working;
  struct Back {
    std::filesystem::path was = std::filesystem::current_path();
    ~Back() { std::filesystem::current_path(was); }
  } back;
  std::filesystem::current_path(working.Path());
  body(working.Folder());
}

// Paths of a project made under Windows (or relative ones) are shown as they
// are; a run names the first one it would use and makes nothing of any. E-mail
// and PDF galleries do not go into the destination: they run, leaving it be.
TEST_F(ProjectRun, PathsThatAreNotFullAreNamedAndNothingIsMade) {
  ListPictures(1, 64, 48);
  WriteTestJpeg(dir.File("paper.jpg"), 40, 30);
  UseBackground(dir.File("paper.jpg"));  // written into a full-path destination in every mode
  ForceDirectories(dir.File("OutMail"));
  const std::string mail_picture = dir.File("OutMail/th_0.jpg");
  WriteFileBytes(mail_picture, "an earlier mail");
  chosen_file = dir.File("gallery.pdf");
  const std::string good_picture = dir.File("pic0.jpg");
  const std::string good_folder = Out("");
  const std::string project = dir.File("windows.tt2");
  const struct {
    const char* destination;
    const char* picture;
    const char* named;        // by web and thumbnails runs
    const char* named_other;  // by e-mail and PDF runs; none: they run
  } cases[] = {
      {"C:\\Galerie", "C:\\Bilder\\a.jpg", "\"C:\\Galerie\"", "\"C:\\Bilder\\a.jpg\" cannot be read"},
      {nullptr, "C:\\Bilder\\a.jpg", "\"C:\\Bilder\\a.jpg\" cannot be read", "\"C:\\Bilder\\a.jpg\" cannot be read"},
      {"C:\\Galerie\\", nullptr, "\"C:\\Galerie\\\"", nullptr},
      {"Galerie/", nullptr, "\"Galerie/\"", nullptr},
      {nullptr, "Bilder/a.jpg", "\"Bilder/a.jpg\"", "\"Bilder/a.jpg\""},
      {"", nullptr, "\"\": not a full path", nullptr},
  };
  const struct {
    const char* name;
    TRadioButton* TForm1::*radio;  // of the window of the moment
    bool into_destination;
  } modes[] = {{"web", &TForm1::RadioButton3, true},
               {"e-mail", &TForm1::RadioButton4, false},
               {"thumbnails", &TForm1::RadioButton5, true},
               {"PDF", &TForm1::RadioButton10, false}};
  for (const auto& c : cases) {
    Form1->ListBox1->Items().Assign({good_picture, c.picture ? c.picture : good_picture});
    Form1->ListBox2->Items().Assign({" ", " "});
    Form1->Label2->SetCaption(c.destination ? c.destination : good_folder);
    SaveProject(project);
    FreshWindows();
    LoadProject(project);
    EXPECT_EQ(Form1->Label2->Caption(), c.destination ? c.destination : good_folder);
    EXPECT_EQ(Form1->ListBox1->Items()[1], c.picture ? c.picture : good_picture);
    DeleteFile(project);
    for (const auto& m : modes) {
      const char* named = m.into_destination ? c.named : c.named_other;
      SCOPED_TRACE(std::string(c.named) + " in " + m.name + " mode");
      (Form1->*m.radio)->SetChecked(true);
      asked.clear();
      const Files program_folder = FilesBelow(dir.Folder());
      InEmptyWorkingFolder([&](const std::string& working) {
        Form1->BitBtn2Click(nullptr);
        EXPECT_TRUE(FilesBelow(working).empty());
      });
      if (!named) {
        for (const auto& request : asked) EXPECT_EQ(request.text.find("not a full path"), std::string::npos);
        const std::string written = m.radio == &TForm1::RadioButton4 ? mail_picture : chosen_file;
        EXPECT_EQ(ReadFileBytes(written).substr(0, 2), m.radio == &TForm1::RadioButton4 ? "\xFF\xD8" : "%P");
        WriteFileBytes(mail_picture, "an earlier mail");
        DeleteFile(chosen_file);
        continue;
      }
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].kind, TModalKind::mkMessageBox);
      EXPECT_NE(asked[0].text.find(named), std::string::npos) << asked[0].text;
      EXPECT_TRUE(FilesBelow(dir.Folder()) == program_folder);
    }
  }
}

}  // namespace
