/*
 * Drives the main window through its picture list. The fixture adds three 40 by 30 test JPEGs
 * through the add button, using a modal answerer that records every request and answers OK with
 * `answer_files`, and then gives the three entries the comments A, B and C. Each test works the
 * paths (ListBox1) and their parallel comments (ListBox2) through buttons, clicks and key events.
 * `Entries` checks that the two lists stay aligned, and other checks follow the preview (Image3)
 * and the comment edit (Edit10) as the selection changes. Bitmap classes registered for a single
 * test observe how the preview loads and draws a file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QListWidget>
#include <QTest>

#include "gallery/windows/main_window.h"
#include "gallery/windows/start_screen.h"
#include "gif/gif_image.h"
#include "platform/messages/application.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile_helper.h"
#include "platform/graphics/picture.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/support/metafile_files.h"
#include "tests/support/tools.h"

namespace {

// Three pictures a, b, c with the comments A, B, C.
class PictureList : public GalleryWindows {
 protected:
  // The answerer is installed before the add click so that the file dialog it opens gets the three
  // paths. `asked` is cleared last, so each test sees only its own dialogs and messages.
  void SetUp() override {
    GalleryWindows::SetUp();
    // All three share one size, so a test that loads a wider file can tell by the width which
    // picture the preview holds.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) WriteTestJpeg(dir.File(name), 40, 30);
    answer_files = {dir.File("a.jpg"), dir.File("b.jpg"), dir.File("c.jpg")};
    // Every modal request, dialog or message, is recorded and answered OK with the current
    // answer_files. A test changes answer_files before a click to choose what the next dialog
    // returns.
    SetModalAnswerer([this](const TModalRequest& request) {
      asked.push_back(request);
      TModalAnswer reply;
      reply.modal_result = mrOk;
      reply.files = answer_files;
      return reply;
    });
    // Image25 is the add button. One click adds the three files, each with a one-space comment,
    // and the loop below overwrites those comments with A, B and C ('A' + i for rows 0 to 2).
    Form1->Image25->Click();
    for (int i = 0; i < 3; ++i) Form1->ListBox2->Items().SetStrings(i, std::string(1, static_cast<char>('A' + i)));
    asked.clear();
  }

  // "a:A b:B c:C"
  std::string Entries() const {
    // Builds one token per row: the first letter of the file name, a colon and the comment at the
    // same row, joined by spaces. ListBox2 is read at ListBox1's indexes, so it must have at least
    // as many rows. For example, after b is added again the fourth token is "b: ", with the
    // one-space comment of a new entry.
    std::string text;
    for (int i = 0; i < Form1->ListBox1->Items().Count(); ++i)
      text += (i ? " " : "") + ExtractFileName(Form1->ListBox1->Items()[i]).substr(0, 1) + ":" +
              Form1->ListBox2->Items()[i];
    return text;
  }

  // The files the answerer returns. The fixture fills it with a, b and c, and tests replace it
  // before the next add.
  std::vector<std::string> answer_files;
};

// Adding b again appends a fourth row rather than merging the duplicate. The file dialog allows
// several files, and the selection moves from 2, the last row of setup, to the new row 3.
TEST_F(PictureList, AddingKeepsCommentsAlignedAndSelectsTheLast) {
  TForm1& f = *Form1;
  EXPECT_EQ(f.ListBox1->ItemIndex(), 2);
  answer_files = {dir.File("b.jpg")};
  f.Image25->Click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].multi_select);
  EXPECT_EQ(Entries(), "a:A b:B c:C b: ");
  EXPECT_EQ(f.ListBox1->ItemIndex(), 3);
}

// The entry that adding selects is shown at once, and a click on the
// selected entry shows it again: a comment typed next is that entry's.
TEST_F(PictureList, TheSelectedEntryIsShownAfterAddingAndWhenClicked) {
  TForm1& f = *Form1;
  WriteTestJpeg(dir.File("wide.jpg"), 60, 20);
  // The entries checked below hold only the two files added next, so this handler leaves the list
  // empty first.
  f.BitBtn4Click(nullptr);
  answer_files = {dir.File("a.jpg"), dir.File("wide.jpg")};
  f.Image25->Click();
  ASSERT_EQ(f.ListBox1->ItemIndex(), 1);
  ASSERT_NE(f.Image3->Picture().Graphic(), nullptr);
  EXPECT_EQ(f.Image3->Picture().Graphic()->Width(), 60);
  f.Edit10->SetText("Rose");
  // OnKeyUp takes the key by reference, so it needs a variable. The key-up stores Edit10's text as
  // the comment of the selected row.
  uint16_t key = 'E';
  f.Edit10->OnKeyUp(f.Edit10, key, 0);
  // a keeps its one-space comment, and w (wide.jpg) took Rose because adding selected the last
  // file added.
  EXPECT_EQ(Entries(), "a:  w:Rose");

  // Showing the window with the first tab active gives the list widget a geometry, so a real mouse
  // click at the item's centre reaches it. The preview and the edit are emptied so that only the
  // click can fill them again.
  f.Show();
  f.PageControl1->SetActivePage(f.TabSheet1);
  f.Image3->Picture().SetGraphic(nullptr);
  f.Edit10->SetText("");
  auto* list = static_cast<QListWidget*>(f.ListBox1->Widget());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(f.Edit10->Text(), "Rose");
  ASSERT_NE(f.Image3->Picture().Graphic(), nullptr);
  EXPECT_EQ(f.Image3->Picture().Graphic()->Width(), 60);
  f.Hide();
}

// Each case resets the rows to a, b, c with A, B, C, selects one row and clicks a button. Judging
// by the results, BitBtn6 moves the row up and BitBtn12 moves it down: row 2 up gives "a c b" with
// row 1 selected. At the ends (row 0 up, row 2 down) nothing changes and the selection stays.
TEST_F(PictureList, MovingTakesTheCommentsAlong) {
  TForm1& f = *Form1;
  const struct {
    int selected;
    TBitBtn* button;
    const char* entries;
    int selection;
  } cases[] = {{2, f.BitBtn6, "a:A c:C b:B", 1},  {0, f.BitBtn12, "b:B a:A c:C", 1},
               {0, f.BitBtn6, "a:A b:B c:C", 0},  {2, f.BitBtn12, "a:A b:B c:C", 2},
               {1, f.BitBtn6, "b:B a:A c:C", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + " " + c.button->Name());
    for (int i = 0; i < 3; ++i) {
      f.ListBox1->Items().SetStrings(i, dir.File(std::string(1, static_cast<char>('a' + i)) + ".jpg"));
      f.ListBox2->Items().SetStrings(i, std::string(1, static_cast<char>('A' + i)));
    }
    f.ListBox1->SetItemIndex(c.selected);
    c.button->Click();
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(f.ListBox1->ItemIndex(), c.selection);
  }
  EXPECT_TRUE(asked.empty());  // the ends show no message

  // With nothing selected, each button shows the same message, two messages in all. The order left
  // by the last case stays as it was.
  f.ListBox1->SetItemIndex(-1);
  for (TBitBtn* button : {f.BitBtn6, f.BitBtn12}) button->Click();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, "No Picture select!\nKein Bild gewählt!");
  EXPECT_EQ(Entries(), "b:B a:A c:C");
}

// Clicking row 1 copies its comment B to Edit10 and loads its picture, which the preview renders
// at 177 by 177. A key-up then stores the edited text, umlaut included. With no selection, typed
// text is written to no row.
TEST_F(PictureList, SelectingShowsThePictureAndTheCommentWhichKeysStore) {
  TForm1& f = *Form1;
  f.ListBox1->SetItemIndex(1);
  f.ListBox1->OnClick(f.ListBox1);
  EXPECT_EQ(f.Edit10->Text(), "B");
  ASSERT_NE(f.Image3->Picture().Graphic(), nullptr);
  EXPECT_EQ(Shown(*f.Image3).size(), QSize(177, 177));
  f.Edit10->SetText("Brücke");
  uint16_t key = 'E';
  f.Edit10->OnKeyUp(f.Edit10, key, 0);
  EXPECT_EQ(Entries(), "a:A b:Brücke c:C");

  f.ListBox1->SetItemIndex(-1);
  f.Edit10->SetText("lost");
  f.Edit10->OnKeyUp(f.Edit10, key, 0);
  EXPECT_EQ(Entries(), "a:A b:Brücke c:C");
}

// A bitmap class of the test's own that remembers every picture of it made
// and the last one loaded from a file.
class TProbeBitmap : public TBitmap {
 public:
  // Counts constructions, so a test can tell whether showing a file made one bitmap or also a copy
  // of it.
  TProbeBitmap() { ++made; }
  const char* ClassName() const override { return "TProbeBitmap"; }
  // Records itself only after the base class has read the stream, so `loaded` points at the
  // instance that received the file's bytes.
  void LoadFromStream(TStream& stream) override {
    TBitmap::LoadFromStream(stream);
    loaded = this;
  }
  // Static and shared by all instances. The test resets it just before the step it measures.
  static inline int made = 0;
  static inline const TGraphic* loaded = nullptr;
};

// The preview holds the very picture read from the file: a copy would hold
// its pixels twice while the preview changes.
TEST_F(PictureList, ThePreviewHoldsThePictureItLoadedNotACopy) {
  TForm1& f = *Form1;
  // Registering the class for the "probe" extension makes TPicture create a TProbeBitmap for such
  // a file. The guard's destructor unregisters it even when an ASSERT ends the test early, so
  // later tests get the usual classes.
  TPicture::RegisterFileFormat<TProbeBitmap>("probe", "Probe");
  struct Unregister {
    ~Unregister() { TPicture::UnregisterGraphicClass(typeid(TProbeBitmap)); }
  } unregister;
  WriteTestBmp(dir.File("wide.probe"), 60, 20);
  f.ListBox1->Items().SetStrings(1, dir.File("wide.probe"));
  f.ListBox1->SetItemIndex(1);
  // Reset here so that only the click below is counted, not the loads made during setup.
  TProbeBitmap::made = 0;
  f.ListBox1Click(nullptr);
  ASSERT_TRUE(asked.empty()) << asked[0].text;
  ASSERT_NE(TProbeBitmap::loaded, nullptr);
  // Pointer equality together with a count of one shows that the preview kept the loaded instance
  // itself.
  EXPECT_EQ(f.Image3->Picture().Graphic(), TProbeBitmap::loaded);
  EXPECT_EQ(TProbeBitmap::made, 1);
  EXPECT_EQ(f.Image3->Picture().Width(), 60);
  EXPECT_EQ(Shown(*f.Image3).size(), QSize(177, 177));
}

// Two unreadable entries: a .jpg holding text bytes, and a file whose extension has no registered
// class. Each raises exactly one message that names the path. The preview, the comment edit (C of
// the selected row 2) and both lists keep their state.
TEST_F(PictureList, AnEntryThatCannotBeShownNamesItsFileAndChangesNothing) {
  TForm1& f = *Form1;
  f.ListBox1->SetItemIndex(0);
  f.ListBox1Click(nullptr);
  // Taken after row 0 is shown, so that each failed load is compared against this picture.
  const TGraphic* before = f.Image3->Picture().Graphic();
  for (const char* name : {"broken.jpg", "notes.txt"}) {
    SCOPED_TRACE(name);
    WriteFileBytes(dir.File(name), "no picture here");
    f.ListBox1->Items().SetStrings(2, dir.File(name));
    f.ListBox1->SetItemIndex(2);
    asked.clear();
    f.ListBox1Click(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find(dir.File(name)), std::string::npos) << asked[0].text;
    EXPECT_EQ(f.Image3->Picture().Graphic(), before);
    EXPECT_EQ(f.Edit10->Text(), "C");  // typing goes to the selected entry
    EXPECT_EQ(f.ListBox1->Items().Count(), 3);
    EXPECT_EQ(f.ListBox2->Items()[2], "C");
  }
}

// A bitmap whose drawing fails as `failure` says.
class TFailingBitmap : public TBitmap {
 public:
  const char* ClassName() const override { return "TFailingBitmap"; }
  // Loading works as for any bitmap; only drawing calls the failure that the current case
  // installs.
  void Draw(TCanvas&, const TRect&) override { failure(); }
  // Static, so each case swaps the behaviour without reaching the instance TPicture creates.
  static inline std::function<void()> failure;
};

// Whatever a picture's drawing throws, running out of memory too, the
// preview says it cannot show the picture, naming the file, and keeps what
// it showed.
TEST_F(PictureList, APictureWhoseDrawingThrowsIsReportedNamingItsFile) {
  TForm1& f = *Form1;
  TPicture::RegisterFileFormat<TFailingBitmap>("fails", "Failing");
  struct Unregister {
    ~Unregister() { TPicture::UnregisterGraphicClass(typeid(TFailingBitmap)); }
  } unregister;
  const std::string path = dir.File("heavy.fails");
  WriteTestBmp(path, 60, 20);
  f.ListBox1->SetItemIndex(0);
  f.ListBox1Click(nullptr);
  const TGraphic* before = f.Image3->Picture().Graphic();
  const struct {
    const char* name;
    std::function<void()> failure;
    const char* reason;
  } cases[] = {{"out of memory", [] { throw std::bad_alloc(); }, "out of memory"},
               {"another error", [] { throw std::length_error("the rows are too long"); }, "the rows are too long"},
               {"a picture error", [] { throw EInvalidGraphic("Invalid metafile: the drawing failed"); },
                "Invalid metafile: the drawing failed"}};
  // The path is set once. Each case selects row 2 and clicks again, so the file is loaded and
  // drawn afresh with that case's failure.
  f.ListBox1->Items().SetStrings(2, path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFailingBitmap::failure = c.failure;
    f.ListBox1->SetItemIndex(2);
    asked.clear();
    f.ListBox1Click(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, path + " cannot be shown: " + c.reason);
    EXPECT_EQ(f.Image3->Picture().Graphic(), before);
    EXPECT_EQ(f.Edit10->Text(), "C");
  }
}

// A metafile is drawn once for the preview, by one run of its helper, and
// shown as drawn there: a green rectangle on the preview's white ground.
TEST_F(PictureList, AMetafileEntryIsDrawnOnceForThePreview) {
  TForm1& f = *Form1;
  const std::string runs = dir.File("helper runs");
  const std::string counting = dir.File("counting helper");
  // The shell wrapper appends a line to the runs file and then execs the real drawer with the same
  // arguments, so the runs file gets one line per helper run.
  WriteFileBytes(counting, "#!/bin/sh\necho run >>'" + runs + "'\nexec '" + MetafileDrawerPath() + "' \"$@\"\n");
  // owner_all includes execute permission, which running the script needs.
  std::filesystem::permissions(counting, std::filesystem::perms::owner_all);
  SetMetafileDrawer(counting);
  const std::string emf = dir.File("drawing.emf");
  WriteFileBytes(emf, testing_support::EmfFile(testing_support::GreenRectangleRecords().str() + testing_support::EmfEnd(),
                                               96, 48));
  f.ListBox1->Items().SetStrings(1, emf);
  f.ListBox1->SetItemIndex(1);
  f.ListBox1Click(nullptr);
  ASSERT_TRUE(asked.empty()) << asked[0].text;
  // A single "run" line means that showing the entry drew the metafile exactly once.
  EXPECT_EQ(ReadFileBytes(runs), "run\n");
  const QImage shown = Shown(*f.Image3);
  ASSERT_EQ(shown.size(), QSize(177, 177));
  EXPECT_EQ(shown.pixel(88, 88), qRgb(0, 255, 0));
  EXPECT_EQ(shown.pixel(3, 3), qRgb(255, 255, 255));
}

// An animation by ImageMagick: a red block on a transparent ground, then
// the whole screen blue, so the preview shows which frame it drew.
void MakeAnimation(const std::string& gif) {
  // Builds two 60 by 40 frames, looping forever: a transparent frame with a red rectangle from
  // 10,8 to 49,31, then an all-blue frame.
  auto made = testing_support::RunTool({"convert", "-size", "60x40", "-delay", "10", "xc:none", "-fill", "red", "-draw",
                                        "rectangle 10,8 49,31", "(", "-size", "60x40", "xc:blue", ")", "-loop", "0",
                                        gif});
  // An ASSERT in a void helper returns only from the helper, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  ASSERT_EQ(made.exit_code, 0) << made.output;
}

TEST_F(PictureList, AGifEntryPlaysInThePreviewUntilItIsReplaced) {
  REQUIRE_TOOL("convert");
  TForm1& f = *Form1;
  const std::string gif = dir.File("anim.gif");
  ASSERT_NO_FATAL_FAILURE(MakeAnimation(gif));
  f.ListBox1->Items().SetStrings(1, gif);
  f.ListBox1->SetItemIndex(1);
  f.ListBox1Click(nullptr);
  ASSERT_TRUE(asked.empty()) << asked[0].text;
  // Kept to check that the damaged files below leave this same object in the preview.
  const TGraphic* shown = f.Image3->Picture().Graphic();
  ASSERT_NE(dynamic_cast<const TGIFImage*>(shown), nullptr);
  QImage preview = Shown(*f.Image3);
  ASSERT_EQ(preview.size(), QSize(177, 177));
  // Right after loading, the first frame shows: the centre lies inside the red rectangle.
  EXPECT_EQ(preview.pixel(88, 88), qRgb(255, 0, 0));
  EXPECT_EQ(preview.pixel(3, 3), qRgb(255, 255, 255));  // transparent: the preview's white ground
  EXPECT_EQ(f.Edit10->Text(), "B");

  // A damaged copy is reported and the preview keeps the animation.
  const std::string bytes = ReadFileBytes(gif);
  const struct {
    const char* name;
    std::string bytes;
  } damaged[] = {{"cut.gif", bytes.substr(0, 20)}, {"signature.gif", "PNG89a" + bytes.substr(6)}};
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    WriteFileBytes(dir.File(d.name), d.bytes);
    f.ListBox1->Items().SetStrings(2, dir.File(d.name));
    f.ListBox1->SetItemIndex(2);
    asked.clear();
    f.ListBox1Click(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find(dir.File(d.name)), std::string::npos) << asked[0].text;
    EXPECT_EQ(f.Image3->Picture().Graphic(), shown);
  }

  // The painter's frames reach the preview as messages go through.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Shown(*f.Image3).pixel(88, 88) != qRgb(0, 0, 255) && std::chrono::steady_clock::now() < deadline) {
    Application().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  preview = Shown(*f.Image3);
  EXPECT_EQ(preview.pixel(88, 88), qRgb(0, 0, 255));
  // The corner is blue as well, because the second frame covers the whole picture.
  EXPECT_EQ(preview.pixel(3, 3), qRgb(0, 0, 255));

  // Deleting the entry puts the placeholder there and ends the animation.
  f.ListBox1->SetItemIndex(1);
  // Image26 deletes the selected GIF row, and the preview stops showing a TGIFImage.
  f.Image26->Click();
  EXPECT_EQ(dynamic_cast<const TGIFImage*>(f.Image3->Picture().Graphic()), nullptr);
  // A snapshot after the delete, then twenty rounds of pumping of about 10 ms each. An unchanged
  // image shows that no frame still repaints the preview.
  preview = Shown(*f.Image3);
  for (int i = 0; i < 20; ++i) {
    Application().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Shown(*f.Image3), preview);
}

// Hiding the window stops the preview animation; showing it again plays it.
TEST_F(PictureList, TheAnimationStopsWhileTheWindowIsHidden) {
  REQUIRE_TOOL("convert");
  TForm1& f = *Form1;
  ASSERT_NO_FATAL_FAILURE(MakeAnimation(dir.File("anim.gif")));
  f.ListBox1->Items().SetStrings(0, dir.File("anim.gif"));
  f.ListBox1->SetItemIndex(0);
  f.ListBox1Click(nullptr);
  // Non-const, so that DefaultPainter can be read. A painter is present while the animation plays.
  auto* shown = dynamic_cast<TGIFImage*>(f.Image3->Picture().Graphic());
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown->DefaultPainter(), nullptr);
  // Both menu items leave the window. Each must stop the painter without dropping the picture, and
  // showing the window again must start the painter once more.
  for (TMenuItem* away : {f.BackToAssist1, f.Exit1}) {
    SCOPED_TRACE(away->Name());
    f.Show();
    away->Click();
    EXPECT_EQ(shown->DefaultPainter(), nullptr);
    EXPECT_EQ(f.Image3->Picture().Graphic(), shown);
    f.Show();
    EXPECT_NE(shown->DefaultPainter(), nullptr) << "plays again";
    // Clears the terminated state that Exit1's click may leave, so the next round and later tests
    // run normally.
    Application().ResetTerminated();
  }
  f.Hide();
  VM->Hide();
}

TEST_F(PictureList, DeletingAndClearing) {
  TForm1& f = *Form1;
  f.ListBox1->SetItemIndex(1);
  f.ListBox1Click(f.ListBox1);
  ASSERT_EQ(f.Edit10->Text(), "B");
  // Deleting row 1 leaves no selection and empties the edit, rather than showing a neighbour's
  // comment.
  f.Image26->Click();
  EXPECT_EQ(Entries(), "a:A c:C");
  EXPECT_EQ(f.ListBox1->ItemIndex(), -1);
  EXPECT_EQ(f.Edit10->Text(), "") << "the deleted picture's comment";
  f.Image26->Click();  // nothing selected: nothing deleted
  EXPECT_EQ(Entries(), "a:A c:C");
  f.ListBox1->SetItemIndex(0);
  f.ListBox1Click(f.ListBox1);
  // Image27 empties both lists and the edit.
  f.Image27->Click();
  EXPECT_EQ(f.ListBox1->Items().Count(), 0);
  EXPECT_EQ(f.ListBox2->Items().Count(), 0);
  EXPECT_EQ(f.Edit10->Text(), "");
  // The timer's tick refreshes which buttons are enabled. With an empty list, both move buttons
  // are off.
  f.Timer1Timer(f.Timer1);
  EXPECT_FALSE(f.BitBtn6->Enabled());
  EXPECT_FALSE(f.BitBtn12->Enabled());

  answer_files = {dir.File("a.jpg")};
  f.Image25->Click();
  f.Image26->Click();  // the only entry, selected by adding
  // Deleting the one entry empties both lists; here the selected row is both the first and the
  // last.
  EXPECT_EQ(f.ListBox1->Items().Count(), 0);
  EXPECT_EQ(f.ListBox2->Items().Count(), 0);
  f.Timer1Timer(f.Timer1);
  EXPECT_FALSE(f.BitBtn6->Enabled());
}

// The file's own extension decides, in any letter case. "x.gif/picture.bmp" has .gif only in its
// folder, and a file named just "jpg" has no extension, so both get the message and an empty
// result. An accepted path comes back exactly as given.
TEST_F(PictureList, EditPictureTakesJpegAndGifByTheirExtension) {
  TForm1& f = *Form1;
  const struct {
    std::string path;
    const char* message;  // empty: the effect menu opens
  } cases[] = {{dir.File("a.jpg"), ""},
               {dir.File("Photo.JPEG"), ""},
               {dir.File("anim.Gif"), ""},
               {dir.File("x.gif/picture.bmp"), "Only JPG or GIF!"},
               {dir.File("drawing.wmf"), "Only JPG or GIF!"},
               {dir.File("jpg"), "Only JPG or GIF!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    f.ListBox1->Items().SetStrings(0, c.path);
    f.ListBox1->SetItemIndex(0);
    asked.clear();
    const auto editable = f.EditablePicture();
    // The first character is non-zero when the case expects a message.
    if (*c.message) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].text, c.message);
      EXPECT_FALSE(editable);
    } else {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(editable, c.path);
    }
  }
  f.ListBox1->SetItemIndex(-1);
  asked.clear();
  // With no selection, Label52's click shows its own message, worded differently from the move
  // buttons' message.
  f.Label52->Click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Kein Bild markiert..");
}

}  // namespace
