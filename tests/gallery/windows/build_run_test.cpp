/*
 * Tests the gallery build run started by Form1->BitBtn2Click on the GalleryWindows fixture. Each
 * test lists pictures, sets options and modal answers, runs the build, then checks the written
 * files, the recorded modal requests in asked and the shell actions. The checks cover thumbnail
 * sizes and quality, the end notice, the overwrite question, input checks, a corrupt source, an
 * empty list and PDF mode. Options set on shared forms are put back after the run.
 */
#include <gtest/gtest.h>

#include "gallery/common/build_state.h"
#include "gallery/common/language.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/overwrite_question.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/support/tools.h"

namespace {

using BuildRun = GalleryWindows;

// Linear search of the recorded requests for any request from this form.
bool AskedFor(const std::vector<TModalRequest>& asked, TForm* form) {
  for (const TModalRequest& r : asked)
    if (r.form == form) return true;
  return false;
}

TEST_F(BuildRun, ThumbnailsOfEveryPictureAndANoticeNamingTheFolder) {
  REQUIRE_TOOL("djpeg");
  REQUIRE_TOOL("identify");
  ListPictures(2, 640, 480);
  WriteTestBmp(dir.File("pic2.bmp"), 50, 40);
  AddEntry(dir.File("pic2.bmp"));
  Form1->BitBtn2Click(nullptr);

  const struct {
    const char* name;
    int width, height;
  } expected[] = {{"th_0.jpg", 127, 95}, {"th_1.jpg", 127, 95}, {"th_2.jpg", 9, 7}};
  for (const auto& e : expected) {
    const JpegFacts facts = ReadJpegFacts(Out(e.name));
    EXPECT_EQ(facts.width, e.width) << e.name;
    EXPECT_EQ(facts.height, e.height) << e.name;
    EXPECT_EQ(facts.quality, 90) << e.name;
  }
  // Three entries give three thumbnails, so no fourth file may appear.
  EXPECT_FALSE(FileExists(Out("th_3.jpg")));
  ASSERT_EQ(asked.size(), 1u);  // the end notice, answered No: nothing opened
  EXPECT_EQ(asked[0].kind, TModalKind::mkMessageBox);
  // The notice names the destination folder. It is the plain notice, not the PDF one.
  EXPECT_NE(asked[0].text.find(dir.Folder() + "out/"), std::string::npos);
  EXPECT_EQ(asked[0].text.find("PDF"), std::string::npos);
  EXPECT_TRUE(shell.empty());
  // The bar's maximum matches the three pictures, and the window is back to its idle state once
  // the run ends.
  EXPECT_EQ(Form1->ProgressBar1->Max(), 3);
  EXPECT_EQ(Form1->ProgressBar3->Position(), 0);
  EXPECT_TRUE(Form1->PageControl1->Enabled());
  EXPECT_FALSE(Form12->Visible());
}

TEST_F(BuildRun, BackgroundPictureGoesIntoTheNewDestination) {
  ListPictures(1, 64, 48);
  TBitmap background;
  background.SetSize(30, 20);
  // The background is set on the background dialog's image and written out beside the thumbnails
  // at its own size.
  Form6->Image1->Picture().SetGraphic(&background);
  Form1->BitBtn2Click(nullptr);
  Form6->Image1->Picture().SetGraphic(nullptr);
  const JpegFacts facts = ReadJpegFacts(Out("background.jpg"));
  EXPECT_EQ(facts.width, 30);
  EXPECT_EQ(facts.height, 20);
  EXPECT_TRUE(FileExists(Out("th_0.jpg")));
}

TEST_F(BuildRun, TheNoticeOpensTheFolderOnYes) {
  ListPictures(1, 64, 48);
  SetLanguage("ger");
  // Every request gets the answer this test treats as Yes, so the end notice opens the destination
  // through the shell.
  answer = [](const TModalRequest&) { return 6; };
  Form1->BitBtn2Click(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].text.find("Ordner"), std::string::npos) << asked[0].text;
  EXPECT_EQ(shell, (std::vector<TShellAction>{{TShellAction::OpenDocument, Out(""), {}, ""}}));
}

TEST_F(BuildRun, CancelAfterTheThirdOfTenPictures) {
  ListPictures(10, 800, 600);
  // The run sees the cancel when it lets messages through after that picture.
  CancelOnceWritten(Out("th_2.jpg"));
  Form1->BitBtn2Click(nullptr);
  // Exactly the first three thumbnails exist: th_0 to th_2 are written, th_3 onward are not.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(FileExists(Out("th_" + std::to_string(i) + ".jpg")), i < 3) << i;
  // The cancel clears the run flag and resets the bar.
  EXPECT_FALSE(ContinueBuild);
  EXPECT_EQ(Form1->ProgressBar1->Position(), 0);
}

TEST_F(BuildRun, OverwriteQuestionGuardsAnExistingGallery) {
  ListPictures(2, 64, 48);
  ForceDirectories(Out(""));
  WriteFileBytes(Out("th_0.jpg"), "old");
  // Each answer other than the one accepted below counts as a refusal. The old file stays and no
  // other thumbnail is written.
  for (int refusal : {7, 2, 0}) {
    asked.clear();
    answer = [refusal](const TModalRequest&) { return refusal; };
    Form1->BitBtn2Click(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].form, Form13);
    EXPECT_EQ(ReadFileBytes(Out("th_0.jpg")), "old");
    EXPECT_FALSE(FileExists(Out("th_1.jpg")));
  }
  // The question is accepted, and every other request is refused, so the end notice opens nothing.
  answer = [](const TModalRequest& r) { return r.form == Form13 ? 6 : 7; };
  Form1->BitBtn2Click(nullptr);
  EXPECT_NE(ReadFileBytes(Out("th_0.jpg")), "old");
  EXPECT_TRUE(FileExists(Out("th_1.jpg")));

  // Only th_0.jpg counts: a gallery of GIF thumbnails is overwritten unasked.
  DeleteFile(Out("th_0.jpg"));
  WriteFileBytes(Out("th_0.gif"), "old");
  asked.clear();
  Form1->BitBtn2Click(nullptr);
  EXPECT_FALSE(AskedFor(asked, Form13));
  EXPECT_TRUE(FileExists(Out("th_0.jpg")));
}

TEST_F(BuildRun, BadInputIsRefusedBeforeAnythingIsWritten) {
  ListPictures(1, 64, 48);
  const struct {
    const char* name;
    const char* message;
  } entries[] = {{"odd.Jpg", " cannot be read: unknown picture type"},
                 {"odd.png", " cannot be read: unknown picture type"}};
  for (const auto& e : entries) {
    WriteTestJpeg(dir.File(e.name), 64, 48);
    AddEntry(dir.File(e.name));
    asked.clear();
    Form1->BitBtn2Click(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, dir.File(e.name) + e.message);
    EXPECT_FALSE(DirectoryExists(Out("")));
    // Removing index 1 from both lists keeps the file list and the comment list the same length
    // before the next entry is added.
    Form1->ListBox1->Items().Delete(1);
    Form1->ListBox2->Items().Delete(1);
  }

  const struct {
    TEdit* field;
    const char* text;
    const char* name;
  } bad[] = {{Form1->Edit1, "abc", "Thumbnail size in %"},
             {Form1->Edit6, "0", "Max. Rows / Page"},
             {Form1->Edit8, "101", "Slide Show in Sec"}};
  for (const auto& b : bad) {
    const std::string good = b.field->Text();
    b.field->SetText(b.text);
    asked.clear();
    Form1->BitBtn2Click(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find(std::string("\"") + b.name + "\""), std::string::npos) << asked[0].text;
    EXPECT_FALSE(DirectoryExists(Out("")));
    // The good value is put back so that only one field is wrong per run.
    b.field->SetText(good);
  }
}

TEST_F(BuildRun, CorruptPictureEndsTheRunNamingTheFileAndLosesNothing) {
  ListPictures(1, 64, 48);
  WriteFileBytes(dir.File("broken.jpg"), std::string("\xFF\xD8\xFF\xE0 broken", 11));
  AddEntry(dir.File("broken.jpg"));
  ForceDirectories(Out(""));
  // A file already in the destination must survive the failed run.
  WriteFileBytes(Out("th_1.jpg"), "kept");
  try {
    Form1->BitBtn2Click(nullptr);
    // Reached only if the run does not throw.
    ADD_FAILURE() << "the run went through a broken picture";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(dir.File("broken.jpg")), std::string::npos) << e.Message();
  }
  // The picture before the broken one was still written, and the window is put back to idle even
  // though the run threw.
  EXPECT_TRUE(FileExists(Out("th_0.jpg")));
  EXPECT_EQ(ReadFileBytes(Out("th_1.jpg")), "kept");
  EXPECT_TRUE(Form1->PageControl1->Enabled());
  EXPECT_FALSE(Form12->Visible());
  EXPECT_EQ(Form1->ProgressBar1->Position(), 0);
}

TEST_F(BuildRun, EmptyListGoesBackToTheFirstPage) {
  Form1->PageControl1->SetActivePage(Form1->TabSheet4);
  TBitmap background;  // would need the destination, were there pictures
  background.SetSize(30, 20);
  Form6->Image1->Picture().SetGraphic(&background);
  Form1->BitBtn2Click(nullptr);
  Form6->Image1->Picture().SetGraphic(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  // With no pictures, the run stops before the background would need a destination and returns to
  // the first page.
  EXPECT_EQ(asked[0].text, "No pictures found in list. You go one step back!");
  EXPECT_EQ(Form1->PageControl1->ActivePage(), Form1->TabSheet1);
  EXPECT_FALSE(DirectoryExists(Out("")));
}

TEST_F(BuildRun, PdfModeKeepsStampedPicturesAndWritesTheDocument) {
  REQUIRE_TOOL("pdfinfo");
  ListPictures(2, 1000, 800);
  Form1->RadioButton10->SetChecked(true);
  Form1->CheckBox9->SetChecked(true);
  Form9->Edit1->SetText("(c) test");
  SetModalAnswerer([this](const TModalRequest& request) {
    asked.push_back(request);
    TModalAnswer reply;
    // OK is given to every request, and the save dialog is given "album". The run writes album.pdf
    // from that name.
    reply.modal_result = mrOk;  // save as "album", then show it
    if (request.kind == TModalKind::mkSaveDialog) reply.files = {dir.File("album")};
    return reply;
  });
  Form1->BitBtn2Click(nullptr);
  Form9->Edit1->SetText("");
  Form1->CheckBox9->SetChecked(false);

  // The stamped pictures go to PDFIMAGES instead of the destination.
  EXPECT_FALSE(AskedFor(asked, Form13));  // no overwrite question in this mode
  for (const char* name : {"PDFIMAGES/0.jpg", "PDFIMAGES/1.jpg"}) {
    const JpegFacts facts = ReadJpegFacts(dir.File(name));
    EXPECT_EQ(facts.width, 499) << name;  // 800 x 1000 in steps of 8 and 10: 400 x 500
    EXPECT_EQ(facts.height, 399) << name;
  }
  EXPECT_FALSE(FileExists(Out("th_0.jpg")));
  const std::string info = testing_support::RunTool({"pdfinfo", dir.File("album.pdf")}).output;
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // "Pages:" is six characters long. stoi skips the spaces after it and reads the count, which is
  // one page per picture.
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2) << info;
  EXPECT_EQ(shell, (std::vector<TShellAction>{{TShellAction::OpenDocument, dir.File("album.pdf"), {}, ""}}));
}

TEST_F(BuildRun, AddingPicturesKeepsCommentsAligned) {
  // The answerer below replaces this for every request.
  answer = [](const TModalRequest&) { return 1; };
  SetModalAnswerer([this](const TModalRequest& request) {
    asked.push_back(request);
    TModalAnswer reply;
    reply.modal_result = 1;
    // Modal result 1 with three files stands for choosing them in the multi-select dialog.
    reply.files = {"/p/a.jpg", "/p/b.gif", "/p/c.bmp"};
    return reply;
  });
  Form1->BitBtn1Click(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].multi_select);
  // The last one is selected and previewed at once; it does not exist.
  EXPECT_EQ(asked[1].kind, TModalKind::mkMessageBox);
  EXPECT_NE(asked[1].text.find("/p/c.bmp"), std::string::npos) << asked[1].text;
  EXPECT_EQ(Form1->ListBox1->Items().Lines(), (std::vector<std::string>{"/p/a.jpg", "/p/b.gif", "/p/c.bmp"}));
  // Each added file gets a one-space comment, so the two lists stay aligned.
  EXPECT_EQ(Form1->ListBox2->Items().Lines(), (std::vector<std::string>{" ", " ", " "}));
  EXPECT_EQ(Form1->ListBox1->ItemIndex(), 2);

  // Result 2 with no files adds nothing, and the list keeps its three entries.
  SetModalAnswerer([](const TModalRequest&) { return TModalAnswer{2, {}, clBlack, {}}; });
  Form1->BitBtn1Click(nullptr);
  EXPECT_EQ(Form1->ListBox1->Items().Count(), 3);
}

}  // namespace
