// The build run with its pictures prepared by many workers: the same files,
// byte for byte, as with one worker in every mode; a failing picture and a
// cancel leave nothing of the pictures after them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>

#include "gallery/run/picture_workers.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/support/tools.h"

using testing_support::RunTool;

namespace {

using Files = std::map<std::string, std::string>;

// Every file of a folder, by name.
Files FilesIn(const std::string& folder) {
  Files files;
  for (const std::string& name : FindFiles(folder, "*.*")) files[name] = ReadFileBytes(folder + name);
  return files;
}

std::vector<std::string> Names(const Files& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

// The document's dates are the moment it was written.
std::string WithoutDates(const std::string& pdf) {
  return std::regex_replace(pdf, std::regex("\\(D:[^)]*\\)"), "(D:)");
}

class PictureWorkers : public GalleryWindows {
 protected:
  void SetUp() override {
    GalleryWindows::SetUp();
    chosen_file = dir.File(pdf_name);
  }
  void TearDown() override {
    SetPictureWorkers(0);
    ResetOptions();
    GalleryWindows::TearDown();
  }

  // Thumbnails mode at 20 %, no option of the other modes.
  void ResetOptions() {
    TForm1& f = *Form1;
    f.RadioButton5->SetChecked(true);
    f.RadioButton1->SetChecked(true);
    for (TCheckBox* box : {f.CheckBox2, f.CheckBox3, f.CheckBox9, f.CheckBox11})
      box->SetChecked(false);
    f.ComboBox1->SetItemIndex(0);
    Form9->Edit1->SetText("");
  }

  // Sources of every kind; large ones are shrunk, the noisy one needs many
  // rounds of the quality loop, the GIF is transparent.
  void ListEveryKind() {
    ListPictures(3, 1200, 900);
    WriteTestJpeg(dir.File("noise.jpg"), 900, 700, /*noise=*/true);
    AddEntry(dir.File("noise.jpg"));
    WriteTestBmp(dir.File("small.bmp"), 90, 70);
    AddEntry(dir.File("small.bmp"));
    auto gif = RunTool({"convert", "-size", "700x500", "xc:none", "-fill", "red", "-draw",
                        "rectangle 10,8 600,400", dir.File("clear.gif")});
    ASSERT_EQ(gif.exit_code, 0) << gif.output;
    AddEntry(dir.File("clear.gif"));
    for (int i = 3; i < 7; ++i) {
      WriteTestJpeg(dir.File("more" + std::to_string(i) + ".jpg"), 500 + 40 * i, 380 + 20 * i);
      AddEntry(dir.File("more" + std::to_string(i) + ".jpg"));
    }
  }

  // The folders a run of the current mode writes pictures into.
  Files Written(const std::string& destination) {
    Files files;
    if (Form1->RadioButton4->Checked()) {
      files = FilesIn(dir.File("OutMail/"));
    } else if (Form1->RadioButton10->Checked()) {
      files = FilesIn(dir.File("PDFIMAGES/"));
      files["document"] = WithoutDates(ReadFileBytes(dir.File(pdf_name) + ".pdf"));
    } else {
      files = FilesIn(destination);
    }
    return files;
  }

  // One run with `workers` into a folder of its own.
  Files Run(int workers, const std::string& name) {
    SetPictureWorkers(workers);
    const std::string destination = Out(name + std::to_string(workers) + "/");
    Form1->Label2->SetCaption(destination);
    pdf_name = name + std::to_string(workers);
    chosen_file = dir.File(pdf_name);
    Form1->BitBtn2Click(nullptr);
    return Written(destination);
  }

  std::string pdf_name = "gallery";
};

TEST_F(PictureWorkers, SameFilesWithOneWorkerAndWithMany) {
  REQUIRE_TOOL("convert");
  ListEveryKind();
  ASSERT_FALSE(HasFailure());
  // Captions are applied once, as in a program that has been running: applied
  // by a timer tick inside a run, they would reset the link choice mid-run.
  Form1->Timer1Timer(nullptr);
  TForm1& f = *Form1;
  Form11->Edit3->SetText("40");  // 40 KB: the large pictures go through the quality loop
  const struct {
    const char* name;
    std::function<void()> options;
    size_t files;  // how many the mode writes for the ten pictures
  } cases[] = {
      {"thumbnails at 20 %", [&] {}, 10},
      {"thumbnails of a fixed size", [&] { f.RadioButton2->SetChecked(true); }, 10},
      {"web gallery with full views, shrunk, measured and stamped",
       [&] {
         f.RadioButton3->SetChecked(true);
         f.CheckBox9->SetChecked(true);
         f.CheckBox3->SetChecked(true);
         f.CheckBox11->SetChecked(true);
         Form9->Edit1->SetText("(c) Anna");
       },
       // start, 2 pages, per picture a thumbnail, a full size and a full view
       1 + 2 + 30},
      {"web gallery without links, shrunk",
       [&] {
         f.RadioButton3->SetChecked(true);
         f.ComboBox1->SetItemIndex(1);
         f.CheckBox9->SetChecked(true);
       },
       1 + 2 + 10},
      {"web gallery of unshrunk pictures", [&] { f.RadioButton3->SetChecked(true); }, 1 + 2 + 30},
      {"e-mail gallery with comments",
       [&] {
         f.RadioButton4->SetChecked(true);
         f.CheckBox2->SetChecked(true);
       },
       1 + 10 + 1},  // and the folder's lock file
      {"PDF document, shrunk and stamped",
       [&] {
         f.RadioButton10->SetChecked(true);
         f.CheckBox9->SetChecked(true);
         Form9->Edit1->SetText("(c) Anna");
       },
       10 + 1},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetOptions();
    c.options();
    const std::string name = "case" + std::to_string(number++) + "-";
    const Files one = Run(1, name);
    const Files many = Run(8, name);
    EXPECT_EQ(one.size(), c.files) << testing::PrintToString(Names(one));
    ASSERT_EQ(Names(one), Names(many));
    for (const auto& [file, bytes] : one) EXPECT_TRUE(bytes == many.at(file)) << file;
  }
}

TEST_F(PictureWorkers, AFailingPictureEndsTheRunAfterThePicturesBeforeIt) {
  ListPictures(3, 640, 480);
  WriteFileBytes(dir.File("broken.jpg"), std::string("\xFF\xD8\xFF\xE0 broken", 11));
  AddEntry(dir.File("broken.jpg"));
  for (int i = 4; i < 9; ++i) {
    WriteTestJpeg(dir.File("pic" + std::to_string(i) + ".jpg"), 640, 480);
    AddEntry(dir.File("pic" + std::to_string(i) + ".jpg"));
  }
  TForm1& f = *Form1;
  const struct {
    const char* name;
    TRadioButton* mode;
    std::function<std::string(int)> file;  // a file of picture i
  } modes[] = {
      {"thumbnails", f.RadioButton5, [&](int i) { return Out("th_" + std::to_string(i) + ".jpg"); }},
      {"web", f.RadioButton3, [&](int i) { return Out("th_" + std::to_string(i) + "_big.html"); }},
      {"e-mail", f.RadioButton4, [&](int i) { return dir.File("OutMail/th_" + std::to_string(i) + ".jpg"); }},
      {"PDF", f.RadioButton10, [&](int i) { return dir.File("PDFIMAGES/" + std::to_string(i) + ".jpg"); }},
  };
  SetPictureWorkers(8);
  for (const auto& m : modes) {
    SCOPED_TRACE(m.name);
    m.mode->SetChecked(true);
    asked.clear();
    try {
      Form1->BitBtn2Click(nullptr);
      ADD_FAILURE() << "the run went through a broken picture";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(dir.File("broken.jpg")), std::string::npos) << e.Message();
    }
    for (int i = 0; i < 9; ++i) EXPECT_EQ(FileExists(m.file(i)), i < 3) << i;
    EXPECT_TRUE(asked.empty());  // no end notice, no save dialog
    EXPECT_FALSE(FileExists(Out("page1.html")));
    EXPECT_TRUE(Form1->PageControl1->Enabled());
    EXPECT_EQ(Form1->ProgressBar1->Position(), 0);
    DeleteFile(Out("th_0.jpg"));  // no overwrite question for the next mode
  }
}

TEST_F(PictureWorkers, CancelWritesNothingOfTheLaterPictures) {
  ListPictures(12, 1000, 800);
  Form1->RadioButton10->SetChecked(true);
  Form1->CheckBox9->SetChecked(true);
  Form11->Edit3->SetText("10");  // every picture runs the quality loop down to the end
  SetPictureWorkers(8);
  CancelOnceWritten(dir.File("PDFIMAGES/1.jpg"));
  Form1->BitBtn2Click(nullptr);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(FileExists(dir.File("PDFIMAGES/" + std::to_string(i) + ".jpg")), i < 2) << i;
  // The document holds the two pictures done.
  REQUIRE_TOOL("pdfinfo");
  const std::string info = RunTool({"pdfinfo", dir.File("gallery.pdf")}).output;
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
}

TEST_F(PictureWorkers, AnEntryTheRunWritesIsReadOnceItIsWritten) {
  REQUIRE_TOOL("djpeg");
  // An earlier gallery in the destination; its first thumbnail is also the
  // fourth picture of the new list, which replaces that thumbnail first.
  ForceDirectories(Out(""));
  WriteTestJpeg(Out("th_0.jpg"), 1000, 500);
  // The first picture takes long, so that the fourth would be read early.
  WriteTestJpeg(dir.File("large.jpg"), 3000, 2000);
  AddEntry(dir.File("large.jpg"));
  ListPictures(2, 640, 480);
  AddEntry(Out("th_0.jpg"));
  answer = [](const TModalRequest& r) { return r.kind == TModalKind::mkForm ? 6 : 7; };  // overwrite
  SetPictureWorkers(8);
  Form1->BitBtn2Click(nullptr);
  // 20 % of the new 599 x 399 thumbnail, not of the old 1000 x 500 picture.
  const JpegFacts facts = ReadJpegFacts(Out("th_3.jpg"));
  EXPECT_EQ(facts.width, 119);
  EXPECT_EQ(facts.height, 79);
}

}  // namespace
