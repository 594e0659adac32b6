// The build run under damaged pictures, a destination that cannot be made
// and a full disk: every failure names its file and cause, and no run
// leaves a part-written file or loses an earlier one.
#include <gtest/gtest.h>

#include <QListWidget>
#include <cerrno>

#include "gallery/windows/main_window.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gallery/windows/picture_editor.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/tools.h"

namespace {

using HardConditions = GalleryWindows;

std::string Le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// An enhanced metafile holding only its header and end record, with the
// frame given in hundredths of a millimetre.
std::string EmptyEmf(int32_t frame_width, int32_t frame_height) {
  std::string head = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(10) + Le32(10) + Le32(0) + Le32(0) +
                     Le32(static_cast<uint32_t>(frame_width)) + Le32(static_cast<uint32_t>(frame_height)) +
                     Le32(0x464D4520) + Le32(0x10000) + Le32(88 + 20) + Le32(2) + Le32(1) + Le32(0) +
                     Le32(0) + Le32(0) + Le32(960) + Le32(480) + Le32(254) + Le32(127);
  return head + Le32(14) + Le32(20) + Le32(0) + Le32(16) + Le32(20);
}

TEST_F(HardConditions, DamagedPicturesEndTheRunNamingTheFile) {
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"zero width.emf", EmptyEmf(0, 1270)},
      {"zero height.emf", EmptyEmf(2540, 0)},
      {"no size.emf", EmptyEmf(0, 0)},
      {"huge.emf", EmptyEmf(2000000000, 2000000000)},
  };
  answer = [](const TModalRequest&) { return 6; };  // Yes, overwrite the last case's thumbnail
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form1->ListBox1->Items().Clear();
    Form1->ListBox2->Items().Clear();
    const std::string path = dir.File(c.name);
    WriteFileBytes(path, c.data);
    ListPictures(1, 64, 48);
    AddEntry(path);
    try {
      Form1->BitBtn2Click(nullptr);
      ADD_FAILURE() << "the run went through";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("\"" + path + "\""), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(FileExists(Out("th_0.jpg")));
    EXPECT_FALSE(FileExists(Out("th_1.jpg")));
    EXPECT_TRUE(Form1->PageControl1->Enabled());
  }
}

// A one-pixel GIF whose single pixel takes index 3 of a two-colour table.
std::string GifBeyondItsTable() {
  return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + std::string("\x00\x00\x00\xFF\xFF\xFF", 6) +
         std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10) +
         std::string("\x02\x02\x5C\x01\x00\x3B", 6);  // clear, 3, end in 3-bit codes
}

// An 8-bit run-length coded BMP whose pixels are all colour 0 but one run.
std::string EmptyRle8Bmp(int32_t width, int32_t height) {
  const std::string runs("\x01\x01\x00\x01", 4);  // one pixel of colour 1, end of bitmap
  const std::string palette("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);
  const uint32_t offset = 14 + 40 + 8;
  return "BM" + Le32(offset + 4) + Le32(0) + Le32(offset) + Le32(40) + Le32(static_cast<uint32_t>(width)) +
         Le32(static_cast<uint32_t>(height)) + std::string("\x01\x00\x08\x00", 4) + Le32(1) + Le32(4) +
         Le32(0) + Le32(0) + Le32(2) + Le32(0) + palette + runs;
}

// Whatever fails in a picture's preparation names the picture: a picture
// wider than a JPEG file can hold (refused before any work) in every mode
// that would write it as JPEG, and one whose full-size file the program
// could not read again (its colour pixels would pass 1 GB).
TEST_F(HardConditions, FailuresWhilePreparingNameThePicture) {
  const std::string wide = dir.File("Panorama.bmp");
  WriteTestBmp(wide, 65502, 3);  // its thumbnail of 100 % is a pixel smaller each way
  const std::string large = dir.File("Luftbild.bmp");
  WriteFileBytes(large, EmptyRle8Bmp(20000, 17900));
  TForm1& f = *Form1;
  const struct {
    const char* mode;
    TRadioButton* button;
    const std::string& picture;
    bool whole_thumbnails;  // thumbnails of 100 % rather than of a fixed size
    const char* reason;
  } cases[] = {
      {"thumbnails", f.RadioButton5, wide, true, "Maximum supported image dimension is 65500 pixels"},
      {"e-mail", f.RadioButton4, wide, true, "Maximum supported image dimension is 65500 pixels"},
      {"web", f.RadioButton3, wide, false, "Maximum supported image dimension is 65500 pixels"},
      {"PDF", f.RadioButton10, wide, false, "Maximum supported image dimension is 65500 pixels"},
      {"PDF, large", f.RadioButton10, large, false, "the picture is too large (20000 x 17900)"},
  };
  answer = [](const TModalRequest&) { return 6; };  // Yes, overwrite
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    f.ListBox1->Items().Clear();
    f.ListBox2->Items().Clear();
    AddEntry(c.picture);
    c.button->SetChecked(true);
    f.RadioButton1->SetChecked(c.whole_thumbnails);
    f.RadioButton2->SetChecked(!c.whole_thumbnails);
    f.Edit1->SetText("100");
    f.CheckBox9->SetChecked(false);  // full-size pictures keep their size
    f.ComboBox1->SetItemIndex(0);    // and the web gallery keeps them
    try {
      f.BitBtn2Click(nullptr);
      ADD_FAILURE() << "the run went through";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("\"" + c.picture + "\""), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(f.PageControl1->Enabled());
  }
}

// A 66-byte bitmap of 800,000,000 x 1 pixels, three times that in bytes
// once widened: shown in the preview, and through the run in the modes
// that only write thumbnails of a fixed size (only the sampled pixels are
// read), and refused naming the file where its width must go into a JPEG.
TEST_F(HardConditions, APictureWiderThanAnyRowOffsetGoesThroughTheRun) {
  const std::string wide = dir.File("Streifen.bmp");
  WriteFileBytes(wide, EmptyRle8Bmp(800000000, 1));
  ASSERT_EQ(ReadFileBytes(wide).size(), 66u);
  TForm1& f = *Form1;
  const struct {
    const char* mode;
    TRadioButton* button;
    std::string thumbnail;  // "" when the picture is refused
  } cases[] = {
      {"thumbnails", f.RadioButton5, Out("th_0.jpg")},
      {"e-mail", f.RadioButton4, dir.File("OutMail/th_0.jpg")},
      {"web", f.RadioButton3, ""},
  };
  f.ListBox1->Items().Clear();
  f.ListBox2->Items().Clear();
  AddEntry(wide);
  f.ListBox1->SetItemIndex(0);
  f.ListBox1Click(nullptr);
  EXPECT_FALSE(f.Image3->Picture().Graphic()->Empty());
  answer = [](const TModalRequest&) { return 6; };  // Yes, overwrite
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    c.button->SetChecked(true);
    f.RadioButton2->SetChecked(true);  // thumbnails of a fixed size
    if (c.thumbnail.empty()) {
      try {
        f.BitBtn2Click(nullptr);
        ADD_FAILURE() << "the run went through";
      } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("\"" + wide + "\""), std::string::npos) << e.Message();
      }
    } else {
      DeleteFile(c.thumbnail);
      f.BitBtn2Click(nullptr);
      EXPECT_TRUE(FileExists(c.thumbnail));
    }
    EXPECT_TRUE(f.PageControl1->Enabled());
  }
}

// A GIF the run leaves as it is, kept full size, is written as it came; one
// whose pixel lies beyond its table, which could not be encoded again, goes
// through too, also onto its PDF page.
TEST_F(HardConditions, AGifBeyondItsTableIsKeptAsItCame) {
  REQUIRE_TOOL("qpdf");
  ListPictures(0, 0, 0);
  const std::string odd_gif = dir.File("Tabelle.gif");
  WriteFileBytes(odd_gif, GifBeyondItsTable());
  AddEntry(odd_gif);
  TForm1& f = *Form1;
  f.CheckBox9->SetChecked(false);
  f.ComboBox1->SetItemIndex(0);
  const struct {
    const char* mode;
    TRadioButton* button;
    std::string kept;
  } cases[] = {
      {"web", f.RadioButton3, Out("th_0_big.gif")},
      {"PDF", f.RadioButton10, dir.File("PDFIMAGES/0.gif")},
  };
  chosen_file = dir.File("galerie");
  answer = [](const TModalRequest& request) { return request.form == Form20 ? 2 : 6; };  // no viewer; overwrite
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    c.button->SetChecked(true);
    f.BitBtn2Click(nullptr);
    ASSERT_TRUE(FileExists(c.kept));
    EXPECT_TRUE(ReadFileBytes(c.kept) == GifBeyondItsTable());
  }
  auto check = testing_support::RunTool({"qpdf", "--check", dir.File("galerie.pdf")});
  EXPECT_EQ(check.exit_code, 0) << check.output;
}

TEST_F(HardConditions, ADestinationThatCannotBeMadeIsReportedWithItsCause) {
  ListPictures(1, 64, 48);
  WriteFileBytes(dir.File("blocker"), "a file where a folder should be");
  Form1->Label2->SetCaption(dir.File("blocker/gallery/"));
  try {
    Form1->BitBtn2Click(nullptr);
    ADD_FAILURE() << "the run went through";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find(dir.File("blocker")), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find(SystemErrorText(ENOTDIR)), std::string::npos) << e.Message();
  }
  EXPECT_TRUE(Form1->PageControl1->Enabled());
}

// A disk that fills up while a thumbnail is written: the thumbnail of the
// earlier run the user agreed to overwrite is still whole, and no
// temporary file is left.
TEST_F(HardConditions, AFullDiskKeepsTheEarlierFiles) {
  ListPictures(2, 640, 480);
  ForceDirectories(Out(""));
  WriteFileBytes(Out("th_0.jpg"), "the earlier thumbnail");
  answer = [](const TModalRequest&) { return 6; };  // Yes, overwrite
  {
    testing_support::FileSizeLimit limit(200);
    EXPECT_THROW(Form1->BitBtn2Click(nullptr), EInOutError);
  }
  EXPECT_EQ(ReadFileBytes(Out("th_0.jpg")), "the earlier thumbnail");
  EXPECT_EQ(FindFiles(Out(""), "*"), std::vector<std::string>{"th_0.jpg"});
  EXPECT_TRUE(Form1->PageControl1->Enabled());
}

// Linux allows any bytes in a name. A picture named with a byte that is not
// UTF-8, and one in a folder so named, keep their bytes from the dialog
// through the list, the preview and the run of every mode, into a
// destination and a document so named too; only the list's text shows
// replacement characters.
TEST_F(HardConditions, NamesThatAreNotUtf8KeepTheirBytes) {
  REQUIRE_TOOL("qpdf");
  const std::string odd_folder = dir.File("Urlaub \xE9t\xE9/");  // Latin-1, not UTF-8
  ForceDirectories(odd_folder);
  const std::vector<std::string> pictures = {dir.File("Bild \xFF.jpg"), odd_folder + "Strand.jpg"};
  WriteTestJpeg(pictures[0], 64, 48);
  WriteTestJpeg(pictures[1], 48, 64);
  const std::string document = dir.File("Galerie \xFF");
  SetModalAnswerer([&](const TModalRequest& request) {
    asked.push_back(request);
    TModalAnswer reply;
    reply.modal_result = request.kind == TModalKind::mkMessageBox ? IDYES : mrOk;
    if (request.kind == TModalKind::mkOpenDialog) reply.files = pictures;
    if (request.kind == TModalKind::mkSaveDialog) reply.files = {document};
    return reply;
  });
  TForm1& f = *Form1;
  f.Image25->Click();
  ASSERT_EQ(f.ListBox1->Items().Lines(), pictures);
  const auto* shown = static_cast<QListWidget*>(f.ListBox1->Widget());
  EXPECT_EQ(shown->item(0)->text(), QString::fromStdString(dir.File("Bild \uFFFD.jpg")));
  EXPECT_EQ(shown->item(1)->text(), QString::fromStdString(dir.File("Urlaub \uFFFDt\uFFFD/Strand.jpg")));

  for (int i : {0, 1}) {
    f.ListBox1->SetItemIndex(i);
    f.Image3->Picture().SetGraphic(nullptr);
    f.ListBox1Click(nullptr);
    EXPECT_FALSE(f.Image3->Picture().Graphic()->Empty()) << i;
  }
  EXPECT_EQ(asked.size(), 1u);  // the dialog only

  // Each mode its own destination, so no earlier thumbnail is in the way.
  const struct {
    const char* mode;
    TRadioButton* button;
    std::vector<std::string> written;  // in the destination, unless absolute
    std::string opened;  // what the end notice hands to the desktop ("": the destination, "-": nothing)
  } modes[] = {
      {"thumbnails", f.RadioButton5, {"th_0.jpg", "th_1.jpg"}, ""},
      {"web", f.RadioButton3, {"th_1.jpg", "start.html"}, "start.html"},
      {"e-mail", f.RadioButton4, {dir.File("OutMail/th_0.jpg"), dir.File("OutMail/th_1.jpg")}, "-"},
      {"PDF", f.RadioButton10, {document + ".pdf"}, document + ".pdf"},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    const std::string destination = dir.File("Ausgabe \xFF " + std::string(m.mode) + "/");
    const auto in_place = [&](const std::string& name) { return name[0] == '/' ? name : destination + name; };
    f.Label2->SetCaption(destination);
    m.button->SetChecked(true);
    shell.clear();
    f.BitBtn2Click(nullptr);
    for (const std::string& file : m.written) EXPECT_TRUE(FileExists(in_place(file))) << file;
    EXPECT_EQ(f.ListBox1->Items().Lines(), pictures);
    std::vector<std::string> opened;
    for (const TShellAction& action : shell)
      if (action.kind == TShellAction::OpenDocument) opened.push_back(action.target);
    const std::vector<std::string> expected =
        m.opened == "-" ? std::vector<std::string>{} : std::vector<std::string>{in_place(m.opened)};
    EXPECT_EQ(opened, expected);
  }
  const auto check = testing_support::RunTool({"qpdf", "--check", document + ".pdf"});
  EXPECT_EQ(check.exit_code, 0) << check.output;

  // The picture editor opens the entry and puts its backup in its place.
  asked.clear();
  Form17->EditEntry(0, efRotation);
  Form17->BitBtn2->Click();
  Form17->BitBtn3->Click();
  EXPECT_EQ(f.ListBox1->Items().Lines(), (std::vector<std::string>{dir.File("backups/BackUpPicture1.jpg"), pictures[1]}));
  EXPECT_TRUE(asked.empty()) << asked.front().text;
}

}  // namespace
