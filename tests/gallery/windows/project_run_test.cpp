// Gallery projects in use by the build run: a project carries everything a
// run needs, and paths that a project brings from another system are
// refused before anything is made of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "gallery/common/build_state.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/project_file.h"
#include "platform/core/files.h"
#include "platform/forms/modal_answerer.h"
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

void ExpectSameFiles(const Files& after, const Files& before) {
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [file, bytes] : before) {
    ASSERT_TRUE(after.count(file)) << file;
    EXPECT_TRUE(after.at(file) == bytes) << file;
  }
}

struct Galleries {
  Files mail, web;
};

class ProjectRun : public GalleryWindows {
 protected:
  void UseBackground(const std::string& path) {
    Form6->Label1->SetCaption(path);
    Form6->Image1->Picture().LoadFromFile(path);
  }
  void SetEveryOption();
  Galleries BuildMailAndWeb();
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
    ExpectSameFiles(FilesBelow(Out("")), before);
    std::filesystem::remove_all(Out(""));
  }
}

// Chooses a colour with one of the font window's colour buttons, as a user
// does in the colour dialog.
void ChooseColour(TBitBtn* button, TColor colour) {
  const TModalAnswerer before = SetModalAnswerer([colour](const TModalRequest&) {
    TModalAnswer answer;
    answer.modal_result = mrOk;
    answer.color = colour;
    return answer;
  });
  button->Click();
  SetModalAnswerer(before);
}

// Every option a project carries, set where a user sets it and different
// from what fresh windows hold; the e-mail page's pictures per row differ
// from the web page's.
void ProjectRun::SetEveryOption() {
  TForm1& f = *Form1;
  f.ListBox2->Items().Assign({"K\xC3\xA4hne am See", "\xCE\xA9 und \xE2\x82\xAC", "\xC3\x83\xC2\xA9"});
  f.CheckBox1->SetChecked(true);
  f.RadioButton2->SetChecked(true);
  f.UpDown2->SetPosition(60);
  f.UpDown3->SetPosition(80);
  f.ComboBox1->SetItemIndex(0);  // a language switch sets the link option to it
  f.CheckBox3->SetChecked(true);
  f.UpDown4->SetPosition(4);
  f.UpDown5->SetPosition(1);
  f.Memo3->Lines().Assign({"\xC3\x9C" "ber uns"});
  f.Memo4->Lines().Assign({"unter dem Titel"});
  f.Memo5->Lines().Assign({"\xE2\x98\x83 Fu\xC3\x9F"});
  f.CheckBox4->SetChecked(true);
  f.CheckBox5->SetChecked(true);
  f.CheckBox8->SetChecked(true);
  f.CheckBox9->SetChecked(true);
  f.CheckBox10->SetChecked(true);
  f.Edit9->SetText("http://example.org/anna");
  f.CheckBox7->SetChecked(true);
  f.UpDown6->SetPosition(4);
  f.CheckBox11->SetChecked(true);
  f.CheckBox12->SetChecked(true);
  f.CheckBox2->SetChecked(true);
  SetHtmlHead("\r\n<head>\r\n<meta name=\"author\" content=\"Anna\">\r\n</head>\r\n");
  Form9->Edit1->SetText("\xC2\xA9 Anna Gro\xC3\x9F");
  Form11->Edit1->SetText("150");
  Form11->Edit2->SetText("180");
  Form11->UpDown1->SetPosition(20);
  // The background picture through its dialog.
  WriteTestJpeg(dir.File("paper.jpg"), 40, 30);
  chosen_file = dir.File("paper.jpg");
  Form6->BitBtn1->Click();
  chosen_file.clear();
  Form7->ComboBox1->SetItemIndex(Form7->ComboBox1->Items().IndexOf("Comic Sans MS"));
  Form7->ComboBox1Change(Form7->ComboBox1);
  Form7->UpDown1->SetPosition(18);
  Form7->UpDown2->SetPosition(11);
  Form7->UpDown3->SetPosition(13);
  ChooseColour(Form7->BitBtn1, RGB(0x33, 0x66, 0x99));
  ChooseColour(Form7->BitBtn2, RGB(0xFF, 0xFF, 0xEE));
  f.Edit14->SetText("Sommer \xE2\x80\x93 Gr\xC3\xBC\xC3\x9F" "e");
  f.Edit15->SetText("2");  // typed
}

// The e-mail gallery through Start, then the web gallery as the folder
// picker's OK runs it; each folder is taken away after it is read.
Galleries ProjectRun::BuildMailAndWeb() {
  Galleries built;
  Form1->RadioButton4->SetChecked(true);
  Form1->Image31Click(nullptr);
  built.mail = FilesBelow(dir.File("OutMail"));
  std::filesystem::remove_all(dir.File("OutMail"));
  Form1->RadioButton3->SetChecked(true);
  Form1->BitBtn2Click(nullptr);
  built.web = FilesBelow(Out(""));
  std::filesystem::remove_all(Out(""));
  return built;
}

// What the user set is what is saved, loaded and built: a project saved,
// then loaded into fresh windows, builds the same e-mail body and the same
// web pages, also when the language changes before the save and again
// between the load and the build.
TEST_F(ProjectRun, EveryOptionComesBackIntoTheSameGalleries) {
  const struct {
    const char* name;
    TMenuItem* TForm1::*language;  // nullptr: no switch
  } cases[] = {{"English throughout", nullptr}, {"switched to German", &TForm1::Deutsch1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindows();
    Form1->Timer1Timer(nullptr);
    Form1->Label2->SetCaption(Out(""));
    ListPictures(3, 320, 240);
    SetEveryOption();
    const auto switch_language = [&] {
      if (!c.language) return;
      (Form1->*c.language)->Click();
      Form1->Timer1Timer(nullptr);
    };
    switch_language();
    const Galleries before = BuildMailAndWeb();
    // The options are in force: not a comparison of two plain galleries.
    const std::string body = before.mail.at("index.html");
    // Two pictures per row, as typed on the e-mail page: a second row with a padding cell.
    EXPECT_NE(body.find("</tr><tr>"), std::string::npos);
    EXPECT_NE(body.find("<td></td>"), std::string::npos);
    EXPECT_NE(body.find("Sommer &#8211; Gr\xFC\xDF" "e"), std::string::npos);
    ASSERT_TRUE(before.web.count("page1.html"));
    const std::string& page = before.web.at("page1.html");
    for (const char* shown : {"bgcolor=#FFFFEE text=#336699", "background=background.jpg",
                              "font-family:Comic Sans MS;font-size:18", "K\xE4hne am See"})
      EXPECT_NE(page.find(shown), std::string::npos) << shown;
    EXPECT_TRUE(before.web.count("background.jpg"));
    EXPECT_TRUE(before.web.count("page2.html"));

    chosen_file = dir.File("every");
    Form1->Save1Click(nullptr);
    FreshWindows();
    Form1->Timer1Timer(nullptr);
    chosen_file = dir.File("every.tt2");
    Form1->Load1Click(nullptr);
    chosen_file.clear();
    EXPECT_EQ(Form6->Label1->Caption(), dir.File("paper.jpg"));
    EXPECT_EQ(Form7->Edit4->Text(), "#336699");
    EXPECT_EQ(Form7->Memo1->Color(), RGB(0xFF, 0xFF, 0xEE));
    switch_language();
    EXPECT_EQ(Form7->ComboBox1->Text(), "Comic Sans MS");
    EXPECT_EQ(Form7->Memo1->Font().Name(), "Comic Sans MS");
    EXPECT_EQ(Form7->Edit5->Text(), "#FFFFEE");
    const Galleries after = BuildMailAndWeb();
    {
      SCOPED_TRACE("e-mail");
      ExpectSameFiles(after.mail, before.mail);
    }
    {
      SCOPED_TRACE("web");
      ExpectSameFiles(after.web, before.web);
    }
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
