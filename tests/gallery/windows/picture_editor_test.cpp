#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gallery/windows/main_window.h"
#include "gallery/windows/picture_backup.h"
#include "gallery/windows/picture_editor.h"
#include "gif/gif_image.h"
#include "pixtools/bitmap_rotate.h"
#include "pixtools/channel_adjust.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/forms/screen.h"
#include "platform/messages/hidden_window.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/platform/forms/user_input.h"
#include "tests/support/ppm_file.h"
#include "tests/support/tools.h"

namespace {

using testing_support::PpmPicture;
using testing_support::ReadPpm;
using testing_support::RunTool;

// Six flat blocks of 16 x 16 in three columns and two rows, far enough from
// 0 and 255 that a brightness change shows in every channel.
constexpr int kBlock = 16;
using BlockColours = uint8_t[2][3][3];
const BlockColours kBlockColours = {{{200, 40, 40}, {40, 200, 40}, {40, 40, 200}},
                                    {{200, 200, 40}, {40, 200, 200}, {120, 120, 120}}};
// Colours of the web palette, which the GIF picture's colour reduction keeps
// as they are, also after a brightness change of 51.
const BlockColours kWebColours = {{{204, 51, 51}, {51, 204, 51}, {51, 51, 204}},
                                  {{204, 204, 51}, {51, 204, 204}, {102, 102, 102}}};

PpmPicture Blocks(const BlockColours& colours) {
  PpmPicture picture;
  picture.width = 3 * kBlock;
  picture.height = 2 * kBlock;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      for (uint8_t channel : colours[y / kBlock][x / kBlock]) picture.rgb.push_back(channel);
  return picture;
}

void WritePpm(const std::string& path, const PpmPicture& picture) {
  WriteFileBytes(path, "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) +
                           "\n255\n" + std::string(picture.rgb.begin(), picture.rgb.end()));
}

// The picture as libjpeg's own decoder sees it.
PpmPicture DecodeJpeg(const std::string& path, const std::string& scratch) {
  const auto decoded = RunTool({"djpeg", "-pnm", "-outfile", scratch, path});
  EXPECT_EQ(decoded.exit_code, 0) << decoded.output;
  return ReadPpm(scratch);
}

// One quarter turn, clockwise or not, as the editor turns pictures.
PpmPicture Turned(const PpmPicture& source, bool clockwise) {
  PpmPicture turned;
  turned.width = source.height;
  turned.height = source.width;
  turned.rgb.resize(source.rgb.size());
  for (int y = 0; y < turned.height; ++y)
    for (int x = 0; x < turned.width; ++x) {
      const uint8_t* from = clockwise ? source.At(y, source.height - 1 - x) : source.At(source.width - 1 - y, x);
      std::copy(from, from + 3, &turned.rgb[static_cast<size_t>((y * turned.width + x) * 3)]);
    }
  return turned;
}

double MeanDifference(const PpmPicture& a, const PpmPicture& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  if (a.rgb.size() != b.rgb.size()) return 255;
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
  return sum / static_cast<double>(a.rgb.size());
}

bool SamePixels(TBitmap& a, TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  a.SetPixelFormat(pf24bit);
  b.SetPixelFormat(pf24bit);
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.ScanLine(y), a.ScanLine(y) + 3 * a.Width(), b.ScanLine(y))) return false;
  return true;
}

std::unique_ptr<TBitmap> Copy(TBitmap& bitmap) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(bitmap);
  copy->SetPixelFormat(pf24bit);
  return copy;
}

// Every test is a run of its own: a fresh editor, so backups count from 1.
class PictureEditor : public GalleryWindows {
 protected:
  void SetUp() override {
    GalleryWindows::SetUp();
    started_with_ = Form17;
    editor_ = std::make_unique<TForm17>();
    Form17 = editor_.get();
  }
  void TearDown() override {
    Form17 = started_with_;
    editor_.reset();
    GalleryWindows::TearDown();
  }

  // A JPEG of the six blocks, made by libjpeg's own encoder.
  std::string BlocksJpeg(const std::string& name) {
    WritePpm(dir.File("blocks.ppm"), Blocks(kBlockColours));
    const std::string path = dir.File(name);
    const auto made = RunTool({"cjpeg", "-quality", "100", "-sample", "1x1", "-outfile", path, dir.File("blocks.ppm")});
    EXPECT_EQ(made.exit_code, 0) << made.output;
    return path;
  }

  // Puts the file into the list, selects it and opens the editor on it.
  void Open(const std::string& path, TEditorEffect effect) {
    AddEntry(path);
    const int entry = Form1->ListBox1->Items().Count() - 1;
    Form1->ListBox1->SetItemIndex(entry);
    Form17->EditEntry(entry, effect);
  }

  TBitmap& Preview() { return Form17->Image1->Picture().Bitmap(); }
  std::string Entry(int i) const { return Form1->ListBox1->Items()[i]; }
  std::string Backup(int number) const { return dir.File("backups/BackUpPicture" + std::to_string(number) + ".jpg"); }

 private:
  TForm17* started_with_ = nullptr;
  std::unique_ptr<TForm17> editor_;
};

TEST_F(PictureEditor, ControlsAsMade) {
  TForm17& f = *Form17;
  EXPECT_EQ(f.Caption(), "Edit Picture / Bild bearbeiten..");
  EXPECT_EQ(f.ClientWidth(), 441);
  EXPECT_EQ(f.ClientHeight(), 290);
  EXPECT_EQ(f.FormStyle(), fsStayOnTop);
  EXPECT_EQ(f.BorderStyle(), bsToolWindow);
  const struct {
    TTrackBar* slider;
    int low, high, ticks;
  } sliders[] = {{f.TrackBar1, -255, 255, 51}, {f.TrackBar5, 0, 99, 10}, {f.TrackBar2, -255, 255, 51},
                 {f.TrackBar3, -255, 255, 51}, {f.TrackBar4, -255, 255, 51}};
  for (const auto& s : sliders) {
    EXPECT_EQ(s.slider->Min(), s.low) << s.slider->Name();
    EXPECT_EQ(s.slider->Max(), s.high) << s.slider->Name();
    EXPECT_EQ(s.slider->Frequency(), s.ticks) << s.slider->Name();
    EXPECT_EQ(s.slider->Position(), 0) << s.slider->Name();
  }
  EXPECT_EQ(f.TrackBar1->LineSize(), 5);
  EXPECT_EQ(f.Image1->Width(), 177);
  EXPECT_EQ(f.Image1->Height(), 177);
  EXPECT_EQ(f.Timer1->Interval(), 1000);
  for (auto [control, caption] : {std::pair<TControl*, const char*>{f.Label1, "Rotation / Drehen:"},
                                  {f.BitBtn1, "-90"}, {f.BitBtn2, "+90"},
                                  {f.Label3, "Helligkeit / Brightness:"}, {f.Label7, "Contrast / Kontrast"},
                                  {f.Label4, "Rot"}, {f.Label5, "Grün"}, {f.Label6, "Blau"},
                                  {f.Label8, "Vorschau"}, {f.BitBtn3, "Ok!"}, {f.BitBtn4, "Cancel"},
                                  {f.BitBtn5, "Reset"}})
    EXPECT_EQ(control->Caption(), caption) << control->Name();
}

// Each effect of the main window's menu enables its own controls only, and
// every opening starts from sliders at 0 and no turn.
TEST_F(PictureEditor, EachEffectEnablesItsControls) {
  TForm17& f = *Form17;
  const std::string picture = BlocksJpeg("a.jpg");
  Open(picture, efRotation);
  const struct {
    TEditorEffect effect;
    bool rotation, brightness, contrast, colors;
  } cases[] = {{efRotation, true, false, false, false},
               {efBrightness, false, true, false, false},
               {efContrast, false, false, true, false},
               {efColors, false, false, false, true}};
  for (const auto& c : cases) {
    for (TTrackBar* slider : {f.TrackBar1, f.TrackBar2, f.TrackBar3, f.TrackBar4, f.TrackBar5}) slider->SetPosition(9);
    f.BitBtn2Click(nullptr);
    Open(picture, c.effect);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.RotationCount, 0);
    EXPECT_EQ(f.LastMode, "");
    for (TControl* control : std::initializer_list<TControl*>{f.BitBtn1, f.Label1, f.BitBtn2})
      EXPECT_EQ(control->Enabled(), c.rotation) << c.effect << " " << control->Name();
    for (TControl* control : std::initializer_list<TControl*>{f.TrackBar1, f.Label3})
      EXPECT_EQ(control->Enabled(), c.brightness) << c.effect << " " << control->Name();
    for (TControl* control : std::initializer_list<TControl*>{f.TrackBar5, f.Label7})
      EXPECT_EQ(control->Enabled(), c.contrast) << c.effect << " " << control->Name();
    for (TControl* control :
         std::initializer_list<TControl*>{f.TrackBar2, f.TrackBar3, f.TrackBar4, f.Label4, f.Label5, f.Label6})
      EXPECT_EQ(control->Enabled(), c.colors) << c.effect << " " << control->Name();
    for (TTrackBar* slider : {f.TrackBar1, f.TrackBar2, f.TrackBar3, f.TrackBar4, f.TrackBar5})
      EXPECT_EQ(slider->Position(), 0) << slider->Name();
    EXPECT_EQ(Preview().Width(), 177);
    EXPECT_EQ(Preview().Height(), 177);
    EXPECT_TRUE(SamePixels(Preview(), f.PristinePreview().Bitmap()));
    EXPECT_TRUE(SamePixels(Preview(), f.PreviewBase().Bitmap()));
  }
}

// Quarter turns count from -2 to 2: three turns one way are one turn the
// other way, and the preview turns with every click.
TEST_F(PictureEditor, TurnsCountAndTurnThePreview) {
  TForm17& f = *Form17;
  const struct {
    std::string clicks;  // "+" for +90, "-" for -90
    int count;
  } cases[] = {{"+", 1}, {"++", 2}, {"+++", -1}, {"++++", 0}, {"-", -1}, {"--", -2}, {"---", 1}, {"+-", 0}};
  const std::string picture = BlocksJpeg("a.jpg");
  for (const auto& c : cases) {
    Open(picture, efRotation);
    auto expected = Copy(Preview());
    for (char click : c.clicks) {
      if (click == '+') {
        f.BitBtn2->Click();
        expected = RotateBitmapCW(*expected);
      } else {
        f.BitBtn1->Click();
        expected = RotateBitmapCCW(*expected);
      }
      EXPECT_TRUE(SamePixels(f.PreviewBase().Bitmap(), Preview())) << c.clicks;
    }
    EXPECT_EQ(f.RotationCount, c.count) << c.clicks;
    EXPECT_TRUE(SamePixels(Preview(), *expected)) << c.clicks;
  }
}

// Opened for brightness after the colour sliders were used, the editor has
// the keyboard on the brightness slider, which its arrow keys and
// PageUp/PageDown move.
TEST_F(PictureEditor, TheBrightnessSliderMovesByItsKeys) {
  REQUIRE_TOOL("cjpeg");
  TForm17& f = *Form17;
  ASSERT_TRUE(UserActivate(*Form1));
  Open(BlocksJpeg("a.jpg"), efColors);
  ASSERT_TRUE(UserActivate(f));
  f.TrackBar3->SetFocus();
  UserKeyIn(f, Qt::Key_Escape);
  ASSERT_TRUE(UserActivate(*Form1));
  f.EditEntry(0, efBrightness);
  ASSERT_TRUE(UserActivate(f));
  ASSERT_EQ(QApplication::focusWidget(), f.TrackBar1->Widget());
  int position = 0;
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Left, Qt::Key_PageDown}) {
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_NE(f.TrackBar1->Position(), position) << key;
    position = f.TrackBar1->Position();
  }
  EXPECT_TRUE(f.Timer1->Enabled()) << "the preview follows";
  f.Hide();
  Form1->Hide();
}

// Slider moves within one second reach the preview once, with the last
// position; the timer runs only then.
TEST_F(PictureEditor, BurstOfSliderMovesUpdatesThePreviewOnce) {
  TForm17& f = *Form17;
  Open(BlocksJpeg("a.jpg"), efBrightness);
  auto pristine = Copy(Preview());
  for (int position : {10, 25, 60}) {
    f.TrackBar1->SetPosition(position);
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_TRUE(SamePixels(Preview(), *pristine)) << "the preview changes only when the timer runs";
  }
  f.Timer1->OnTimer(f.Timer1);
  EXPECT_FALSE(f.Timer1->Enabled());
  EXPECT_EQ(f.LastMode, "hell");
  auto expected = Copy(*pristine);
  AdjustBrightness(*expected, *pristine, 177, 177, 60);
  EXPECT_TRUE(SamePixels(Preview(), *expected));

  // Moving the same slider again recomputes from the same base.
  f.TrackBar1->SetPosition(-30);
  f.Timer1->OnTimer(f.Timer1);
  AdjustBrightness(*expected, *pristine, 177, 177, -30);
  EXPECT_TRUE(SamePixels(Preview(), *expected));
}

// A new effect starts from the result of the one before.
TEST_F(PictureEditor, EffectsStackOnThePreview) {
  TForm17& f = *Form17;
  Open(BlocksJpeg("a.jpg"), efColors);
  auto pristine = Copy(Preview());

  f.TrackBar1->SetPosition(50);
  f.Timer1Timer(nullptr);
  auto brightened = Copy(*pristine);
  AdjustBrightness(*brightened, *pristine, 177, 177, 50);

  f.TrackBar2->SetPosition(-80);
  f.Timer1Timer(nullptr);
  EXPECT_EQ(f.LastMode, "rot");
  auto red = Copy(*brightened);
  AdjustRed(*red, *brightened, 177, 177, -80);
  EXPECT_TRUE(SamePixels(Preview(), *red));

  f.TrackBar1->SetPosition(20);
  f.Timer1Timer(nullptr);
  auto again = Copy(*red);
  AdjustBrightness(*again, *red, 177, 177, 20);
  EXPECT_TRUE(SamePixels(Preview(), *again));

  f.TrackBar5->SetPosition(50);
  f.Timer1Timer(nullptr);
  auto contrast = Copy(*again);
  AdjustContrast(*contrast, *again, 50);
  EXPECT_TRUE(SamePixels(Preview(), *contrast));

  // Reset goes back to the picture as opened; the sliders stay.
  f.BitBtn2->Click();
  f.BitBtn5->Click();
  EXPECT_TRUE(SamePixels(Preview(), *pristine));
  EXPECT_TRUE(SamePixels(f.PreviewBase().Bitmap(), *pristine));
  EXPECT_EQ(f.LastMode, "");
  EXPECT_EQ(f.RotationCount, 0);
  EXPECT_EQ(f.TrackBar5->Position(), 50);
}

// "Ok!" turns and brightens the whole picture into a new backup, re-points
// the list entry to it and leaves the original's bytes alone.
TEST_F(PictureEditor, OkSavesTheAdjustedPictureAsABackup) {
  REQUIRE_TOOL("cjpeg");
  REQUIRE_TOOL("djpeg");
  TForm17& f = *Form17;
  const struct {
    std::string clicks;
    int brightness;
    int clockwise_turns;  // of the whole picture, negative for counter-clockwise
  } cases[] = {{"+", 40, 1}, {"++", 0, 2}, {"+++", 40, -1}, {"-", -40, -1}, {"", 40, 0}};
  int number = 0;
  for (const auto& c : cases) {
    const std::string original = BlocksJpeg("photo" + std::to_string(number) + ".JPG");
    const std::string bytes = ReadFileBytes(original);
    Open(original, efRotation);
    for (char click : c.clicks) (click == '+' ? f.BitBtn2 : f.BitBtn1)->Click();
    f.TrackBar1->SetPosition(c.brightness);
    f.BitBtn3->Click();

    ++number;
    const std::string backup = Backup(number);
    EXPECT_EQ(Entry(Form1->ListBox1->Items().Count() - 1), backup) << c.clicks;
    EXPECT_EQ(ReadFileBytes(original), bytes) << c.clicks;
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(Screen().Cursor(), crDefault);
    EXPECT_EQ(f.Label2->Caption(), "");

    PpmPicture expected = DecodeJpeg(original, dir.File("source.ppm"));
    for (int turn = 0; turn < std::abs(c.clockwise_turns); ++turn) expected = Turned(expected, c.clockwise_turns > 0);
    for (uint8_t& channel : expected.rgb)
      channel = static_cast<uint8_t>(std::clamp(channel + c.brightness, 0, 255));
    const PpmPicture saved = DecodeJpeg(backup, dir.File("backup.ppm"));
    // Saving at quality 90 with halved colour resolution costs about 3 at
    // the block edges; a wrong turn or amount costs 13 and more.
    EXPECT_LT(MeanDifference(saved, expected), 6.0) << c.clicks << " " << c.brightness;
  }
  EXPECT_TRUE(FindFiles(dir.File("backups"), "*.part").empty());
}

// "Ok!" works under the hourglass and lets the window repaint before each
// adjustment, which it applies in a fixed order, each shown by its text.
TEST_F(PictureEditor, OkShowsEachStepUnderTheHourglass) {
  TForm17& f = *Form17;
  Open(BlocksJpeg("a.jpg"), efColors);
  for (TTrackBar* slider : {f.TrackBar4, f.TrackBar3, f.TrackBar2, f.TrackBar5, f.TrackBar1}) slider->SetPosition(20);
  f.Timer1->SetEnabled(false);
  std::vector<std::string> seen;
  HWND watcher = 0;
  // Runs whenever the editor lets messages through, and posts itself again;
  // remembers each new state it finds.
  watcher = AllocateHiddenWindow([&](TMessage&) {
    const std::string state = f.Label2->Caption() + (Screen().Cursor() == crHourGlass ? " (hourglass)" : "");
    if (seen.empty() || seen.back() != state) seen.push_back(state);
    PostMessage(watcher, WM_USER, 0, 0);
  });
  PostMessage(watcher, WM_USER, 0, 0);
  f.BitBtn3->Click();
  ReleaseHiddenWindow(watcher);
  EXPECT_EQ(seen, (std::vector<std::string>{"Helligkeit / Brightness.. (hourglass)",
                                            "Contrast / Kontrast.. (hourglass)", "Red.. (hourglass)",
                                            "Green.. (hourglass)", "Blue.. (hourglass)"}));
  EXPECT_EQ(Entry(0), Backup(1));
}

// A transparent GIF gets a GIF backup: its pixels turned and brightened, the
// transparent ones as the white they are drawn on.
TEST_F(PictureEditor, GifBackupHoldsTheAdjustedPixels) {
  REQUIRE_TOOL("convert");
  TForm17& f = *Form17;
  WritePpm(dir.File("web.ppm"), Blocks(kWebColours));
  const std::string original = dir.File("logo.Gif");
  const auto made = RunTool({"convert", dir.File("web.ppm"), "-transparent", "rgb(102,102,102)", original});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  {
    TGIFImage source;
    source.LoadFromFile(original);
    ASSERT_TRUE(source.HasTransparentFrame());
  }
  const std::string bytes = ReadFileBytes(original);

  Open(original, efRotation);
  f.BitBtn2->Click();
  f.TrackBar1->SetPosition(51);
  f.BitBtn3->Click();

  const std::string backup = dir.File("backups/BackUpPicture1.gif");
  EXPECT_EQ(Entry(0), backup);
  EXPECT_EQ(ReadFileBytes(original), bytes);
  const auto decoded = RunTool({"convert", backup, dir.File("backup.ppm")});
  ASSERT_EQ(decoded.exit_code, 0) << decoded.output;
  PpmPicture expected = Blocks(kWebColours);
  for (int y = kBlock; y < 2 * kBlock; ++y)
    for (int x = 2 * kBlock; x < 3 * kBlock; ++x)
      std::fill_n(&expected.rgb[static_cast<size_t>((y * expected.width + x) * 3)], 3, 255);
  expected = Turned(expected, true);
  for (uint8_t& channel : expected.rgb) channel = static_cast<uint8_t>(std::min(channel + 51, 255));
  EXPECT_EQ(MeanDifference(ReadPpm(dir.File("backup.ppm")), expected), 0.0);
}

// A picture that is a backup already is saved over itself and uses no new
// number; nothing changed saves nothing.
TEST_F(PictureEditor, BackupIsEditedInPlaceAndUnchangedSavesNothing) {
  TForm17& f = *Form17;
  Open(BlocksJpeg("a.jpg"), efBrightness);
  f.BitBtn3->Click();
  EXPECT_FALSE(DirectoryExists(dir.File("backups")));
  EXPECT_EQ(Entry(0), dir.File("a.jpg"));
  EXPECT_FALSE(f.Visible());

  Form17->EditEntry(0, efBrightness);
  f.TrackBar1->SetPosition(30);
  f.BitBtn3->Click();
  ASSERT_EQ(Entry(0), Backup(1));
  const std::string first = ReadFileBytes(Backup(1));

  Form17->EditEntry(0, efBrightness);
  f.TrackBar1->SetPosition(-90);
  f.BitBtn3->Click();
  EXPECT_EQ(Entry(0), Backup(1));
  EXPECT_NE(ReadFileBytes(Backup(1)), first);

  Open(BlocksJpeg("b.jpeg"), efRotation);
  f.BitBtn1->Click();
  f.BitBtn3->Click();
  EXPECT_EQ(Entry(1), Backup(2));
  EXPECT_EQ(FindFiles(dir.File("backups"), "*"),
            (std::vector<std::string>{"BackUpPicture1.jpg", "BackUpPicture2.jpg"}));
}

// Escape is Cancel and Enter is "Ok!", with the focus on no button.
TEST_F(PictureEditor, EscapeCancelsAndEnterSaves) {
  REQUIRE_TOOL("cjpeg");
  TForm17& f = *Form17;
  Open(BlocksJpeg("a.jpg"), efRotation);
  f.BitBtn2->Click();
  UserKeyIn(f, Qt::Key_Escape);
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(Entry(0), dir.File("a.jpg"));
  f.EditEntry(0, efRotation);
  f.BitBtn2->Click();
  f.SetFocus();
  UserKeyIn(f, Qt::Key_Return);
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(Entry(0), Backup(1));
}

// A later run of the program starts counting again but never writes over a
// backup that is there, whatever its kind.
TEST_F(PictureEditor, LaterRunsWriteNewBackups) {
  const std::string picture = BlocksJpeg("a.jpg");
  const auto adjust_in_new_run = [&] {
    TForm17 run;
    AddEntry(picture);
    run.EditEntry(Form1->ListBox1->Items().Count() - 1, efRotation);
    run.BitBtn2->Click();
    run.BitBtn3->Click();
    return Entry(Form1->ListBox1->Items().Count() - 1);
  };
  EXPECT_EQ(adjust_in_new_run(), Backup(1));
  const std::string first = ReadFileBytes(Backup(1));
  EXPECT_EQ(adjust_in_new_run(), Backup(2));
  WriteFileBytes(dir.File("backups/BackUpPicture3.gif"), "GIF89a");
  EXPECT_EQ(adjust_in_new_run(), Backup(4));
  EXPECT_EQ(ReadFileBytes(Backup(1)), first);
  EXPECT_EQ(ReadFileBytes(dir.File("backups/BackUpPicture3.gif")), "GIF89a");
}

// A backup that cannot be written leaves the entry on its file, names the
// backup, and leaves nothing half-written.
TEST_F(PictureEditor, FailedSaveKeepsTheEntry) {
  TForm17& f = *Form17;
  WriteFileBytes(dir.File("backups"), "not a folder");
  Open(BlocksJpeg("a.jpg"), efRotation);
  f.BitBtn2->Click();
  try {
    f.BitBtn3Click(nullptr);
    FAIL() << "the save should fail";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find(Backup(1)), std::string::npos) << e.Message();
  }
  EXPECT_EQ(Entry(0), dir.File("a.jpg"));
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(f.Label2->Caption(), "");
  EXPECT_EQ(ReadFileBytes(dir.File("backups")), "not a folder");

  // The same opening saves once the folder can be made.
  DeleteFile(dir.File("backups"));
  f.BitBtn3->Click();
  EXPECT_EQ(Entry(0), Backup(1));
  EXPECT_TRUE(FindFiles(dir.File("backups"), "*.part").empty());
}

// The entry the editor was opened on is re-pointed even when the list
// moved meanwhile; the other entries keep their files.
TEST_F(PictureEditor, TheOpenedEntryIsRepointed) {
  TForm17& f = *Form17;
  const std::string a = BlocksJpeg("a.jpg"), b = BlocksJpeg("b.jpg");
  AddEntry(b);
  Open(a, efRotation);  // entry 1
  f.BitBtn2->Click();
  TStrings& list = Form1->ListBox1->Items();
  list.SetStrings(1, b);
  list.SetStrings(0, a);
  Form1->ListBox1->SetItemIndex(1);
  f.BitBtn3->Click();
  EXPECT_EQ(Entry(0), Backup(1));
  EXPECT_EQ(Entry(1), b);
}

// The main window's "Edit Picture.." entries open the editor on the selected
// entry for their effect; without a JPEG or GIF selected they say why.
TEST_F(PictureEditor, MenuEntriesOpenTheEditor) {
  TForm1& main = *Form1;
  TForm17& f = *Form17;
  AddEntry(BlocksJpeg("a.jpg"));
  WriteTestBmp(dir.File("b.gif.bmp"), 20, 20);
  AddEntry(dir.File("b.gif.bmp"));
  const struct {
    TMenuItem* entry;
    TControl* enabled;
    TControl* disabled;
  } entries[] = {{main.Rotation1, f.BitBtn2, f.TrackBar1},
                 {main.BrightnessHelligkeit1, f.TrackBar1, f.BitBtn2},
                 {main.Kontrast1, f.TrackBar5, f.TrackBar1},
                 {main.ColorsFarben1, f.TrackBar3, f.TrackBar5}};
  for (const auto& e : entries) {
    f.Hide();
    main.ListBox1->SetItemIndex(0);
    e.entry->Click();
    EXPECT_TRUE(f.Visible()) << e.entry->Name();
    EXPECT_TRUE(e.enabled->Enabled()) << e.entry->Name();
    EXPECT_FALSE(e.disabled->Enabled()) << e.entry->Name();
  }
  f.Hide();
  const struct {
    int selected;
    const char* message;
  } refused[] = {{-1, "Kein Bild markiert.."}, {1, "Only JPG or GIF!"}};
  for (const auto& r : refused) {
    asked.clear();
    main.ListBox1->SetItemIndex(r.selected);
    main.Rotation1->Click();
    EXPECT_FALSE(f.Visible()) << r.message;
    ASSERT_EQ(asked.size(), 1u) << r.message;
    EXPECT_EQ(asked[0].text, r.message);
  }
}

// After "Ok!" the main window's preview shows the backup of its entry.
TEST_F(PictureEditor, MainPreviewShowsTheBackup) {
  TForm1& main = *Form1;
  Open(BlocksJpeg("a.jpg"), efBrightness);
  main.ListBox1Click(main.ListBox1);
  Form17->TrackBar1->SetPosition(255);
  Form17->BitBtn3->Click();
  ASSERT_EQ(Entry(0), Backup(1));
  const QImage shown = Shown(*main.Image3);
  ASSERT_FALSE(shown.isNull());
  for (int y = 0; y < shown.height(); y += 7)
    for (int x = 0; x < shown.width(); x += 7) ASSERT_EQ(shown.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(BackupKind, FollowsTheExtensionWhateverItsCase) {
  const struct {
    const char* path;
    TBackupKind kind;
  } cases[] = {{"/p/a.jpg", TBackupKind::Jpeg},    {"/p/a.JPG", TBackupKind::Jpeg},
               {"/p/a.Jpeg", TBackupKind::Jpeg},   {"/p/a.gif", TBackupKind::Gif},
               {"/p/a.GIF", TBackupKind::Gif},     {"/p/x.gif/a.bmp", TBackupKind::None},
               {"/p/a.jpg.bmp", TBackupKind::None}, {"/p.jpg/a", TBackupKind::None},
               {"/p/a.jpgx", TBackupKind::None}};
  for (const auto& c : cases) EXPECT_EQ(BackupKindOf(c.path), c.kind) << c.path;
}

}  // namespace
