/*
 * Runs the picture editor window. EditEntry loads a list picture at full size plus a small
 * preview; the turn buttons change the preview at once, and slider changes are gathered by a
 * one-second timer that recomputes the preview from a base kept in the main window's Image54,
 * while Image55 keeps the preview as opened for Reset. "Ok!" replays the turns and every nonzero
 * slider on the full picture in the order of kSliderEffects and saves a backup through
 * picture_backup, re-pointing the list entry. While it works, working_ makes the buttons and a new
 * EditEntry do nothing.
 */
#include "gallery/windows/picture_editor.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "gallery/windows/main_window.h"
#include "gallery/windows/picture_backup.h"
#include "gif/gif_image.h"
#include "pixtools/pixtools.h"
#include "platform/forms/message_box.h"
#include "platform/forms/named_control.h"
#include "platform/forms/screen.h"
#include "platform/messages/application.h"

TForm17* Form17 = nullptr;

namespace {

using TAdjust = TBitmap& (*)(TBitmap& target, const TBitmap& source, int rows, int width, int amount);

// Fits contrast to TAdjust: rows and width are unused and the amount, 0..99 from its slider, is
// narrowed to a byte.
TBitmap& Contrast(TBitmap& target, const TBitmap& source, int, int, int amount) {
  return AdjustContrast(target, source, static_cast<uint8_t>(amount));
}

// The five sliders in the order "Ok!" applies them, with the effect tag a
// change of each sets and the text shown while the whole picture is done.
struct TSliderEffect {
  // A member pointer, so the one table finds the slider in whichever form it is used with.
  TTrackBar* TForm17::*slider;
  const char* tag;
  const char* progress;
  TAdjust adjust;
};

// The order counts: AdjustedPicture applies the nonzero sliders top to bottom, and Timer1Timer and
// TrackBarChange match sliders to effects by these tags.
constexpr std::array<TSliderEffect, 5> kSliderEffects{{
    {&TForm17::TrackBar1, "hell", "Helligkeit / Brightness..", AdjustBrightness},
    {&TForm17::TrackBar5, "kont", "Contrast / Kontrast..", Contrast},
    {&TForm17::TrackBar2, "rot", "Red..", AdjustRed},
    {&TForm17::TrackBar3, "gruen", "Green..", AdjustGreen},
    {&TForm17::TrackBar4, "blau", "Blue..", AdjustBlue},
}};

// The controls each opening enables: -90 with its label, +90, brightness,
// contrast, colours.
struct TEffectSwitches {
  bool rotate_left, rotate_right, brightness, contrast, colors;
};

// Each effect enables exactly one group of controls.
constexpr TEffectSwitches SwitchesOf(TEditorEffect effect) {
  switch (effect) {
    case efRotation: return {true, true, false, false, false};
    case efBrightness: return {false, false, true, false, false};
    case efContrast: return {false, false, false, true, false};
    case efColors: return {false, false, false, false, true};
  }
  // A value outside the four effects enables nothing.
  return {};
}

TTrackBar* Slider(TForm17* form, const char* name, int low, int high, int ticks, int left, int top,
                  int width) {
  // Every slider is 28 pixels high; only range, ticks and place differ.
  TTrackBar* slider = Placed(MakeControl<TTrackBar>(form, name), left, top, width, 28);
  slider->SetMin(low);
  slider->SetMax(high);
  slider->SetFrequency(ticks);
  return slider;
}

TBitBtn* Button(TForm17* form, const char* name, const char* caption, int left, int top, int width) {
  return Placed(MakeControl<TBitBtn>(form, name, caption), left, top, width, 25);
}

}  // namespace

TForm17::TForm17(TComponent* owner) : TForm(owner) {
  SetName("Form17");
  SetCaption("Edit Picture / Bild bearbeiten..");
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);
  SetColor(clWhite);
  SetPosition(poScreenCenter);
  SetClientWidth(441);
  SetClientHeight(290);
  BuildPreview();
  BuildSliders();
  BuildButtons();
  Timer1 = new TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->SetEnabled(false);
  // One second from the first slider change of a burst until the preview is recomputed.
  Timer1->SetInterval(1000);
  Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
}

// The preview on its grey panel.
void TForm17::BuildPreview() {
  Panel1 = Placed(MakeControl<TPanel>(this, "Panel1"), 8, 8, 193, 209);
  Panel1->SetColor(clGray);
  Panel1->SetBevelOuter(bvLowered);
  Label8 = LabelAt(Panel1, "Label8", "Vorschau", 8, 6);
  Label8->SetColor(clGray);
  TFont on_grey = Label8->Font();
  on_grey.SetColor(clWhite);
  Label8->SetFont(on_grey);
  Image1 = Placed(MakeControl<TImage>(Panel1, "Image1"), 8, 24, 177, 177);
}

// Rotation, and a slider for each effect.
void TForm17::BuildSliders() {
  Label1 = LabelAt(this, "Label1", "Rotation / Drehen:", 216, 8);
  BitBtn1 = Button(this, "BitBtn1", "-90", 216, 26, 64);
  BitBtn2 = Button(this, "BitBtn2", "+90", 288, 26, 64);
  Label3 = LabelAt(this, "Label3", "Helligkeit / Brightness:", 216, 60);
  // Brightness and the three colours run -255..255 with a tick every 51; contrast runs 0..99.
  TrackBar1 = Slider(this, "TrackBar1", -255, 255, 51, 212, 76, 221);
  // Arrow keys move brightness by 5.
  TrackBar1->SetLineSize(5);
  Label7 = LabelAt(this, "Label7", "Contrast / Kontrast", 216, 108);
  TrackBar5 = Slider(this, "TrackBar5", 0, 99, 10, 212, 124, 221);
  Label4 = LabelAt(this, "Label4", "Rot", 216, 164);
  TrackBar2 = Slider(this, "TrackBar2", -255, 255, 51, 252, 158, 181);
  Label5 = LabelAt(this, "Label5", "Grün", 216, 194);
  TrackBar3 = Slider(this, "TrackBar3", -255, 255, 51, 252, 188, 181);
  Label6 = LabelAt(this, "Label6", "Blau", 216, 224);
  TrackBar4 = Slider(this, "TrackBar4", -255, 255, 51, 252, 218, 181);
  // All five sliders share TrackBarChange, which finds the effect by the sender.
  for (const TSliderEffect& effect : kSliderEffects)
    (this->*effect.slider)->OnChange = [this](TObject* sender) { TrackBarChange(sender); };
}

// The status line and the buttons under the preview; the rotation buttons
// are placed with the sliders.
void TForm17::BuildButtons() {
  Label2 = MakeControl<TLabel>(this, "Label2");
  Label2->SetAutoSize(false);
  Label2->SetBounds(8, 226, 193, 18);
  BitBtn3 = Button(this, "BitBtn3", "Ok!", 8, 256, 80);
  BitBtn4 = Button(this, "BitBtn4", "Cancel", 96, 256, 80);
  BitBtn5 = Button(this, "BitBtn5", "Reset", 184, 256, 80);
  BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
  BitBtn2->OnClick = [this](TObject* sender) { BitBtn2Click(sender); };
  BitBtn3->OnClick = [this](TObject* sender) { BitBtn3Click(sender); };
  BitBtn4->OnClick = [this](TObject* sender) { BitBtn4Click(sender); };
  BitBtn5->OnClick = [this](TObject* sender) { BitBtn5Click(sender); };
  BitBtn3->SetDefault(true);
  BitBtn4->SetCancel(true);
}

TForm17::~TForm17() = default;

// The base and the pristine preview live in the main window's Image54 and Image55; these accessors
// are the only way to them here.
TPicture& TForm17::PreviewBase() { return Form1->Image54->Picture(); }
TPicture& TForm17::PristinePreview() { return Form1->Image55->Picture(); }

// pending_changes_ counts slider changes since the timer started; 0 means the timer is off.
void TForm17::FormCreate(TObject*) { pending_changes_ = 0; }

void TForm17::initElements(bool RotateLeft, bool RotateRight, bool Brightness, bool Contrast,
                           bool Colors) {
  // Every slider goes back to 0, so an opening starts with no slider effect.
  TrackBar1->SetPosition(0);
  TrackBar5->SetPosition(0);
  BitBtn1->SetEnabled(RotateLeft);
  Label1->SetEnabled(RotateLeft);
  BitBtn2->SetEnabled(RotateRight);
  TrackBar1->SetEnabled(Brightness);
  Label3->SetEnabled(Brightness);
  TrackBar5->SetEnabled(Contrast);
  Label7->SetEnabled(Contrast);
  for (TControl* color : std::initializer_list<TControl*>{TrackBar2, TrackBar3, TrackBar4, Label4, Label5, Label6})
    color->SetEnabled(Colors);
  TrackBar2->SetPosition(0);
  TrackBar3->SetPosition(0);
  TrackBar4->SetPosition(0);
}

void TForm17::EditEntry(int Entry, TEditorEffect Effect) {
  if (working_) return;  // "Ok!" is still saving the picture of this opening
  // Entry must be a valid index. The picture is loaded and resized before any member changes, so a
  // file that cannot be loaded leaves the last opening's state as it was.
  const std::string path = Form1->ListBox1->Items()[Entry];
  TPicture picture;
  picture.LoadFromFile(path);
  auto full = std::make_unique<TBitmap>();
  // The full picture is drawn into a 24-bit bitmap, the format the adjust functions work on.
  full->SetPixelFormat(pf24bit);
  full->SetSize(picture.Width(), picture.Height());
  full->Canvas().Draw(0, 0, *picture.Graphic());
  std::unique_ptr<TBitmap> preview = ResizeBitmap(*full, Image1->Width(), Image1->Height());

  full_picture_ = std::move(full);
  entry_ = Entry;
  entry_path_ = path;
  // Cleared so the first slider effect takes its base from the fresh preview.
  LastMode.clear();
  const TEffectSwitches on = SwitchesOf(Effect);
  initElements(on.rotate_left, on.rotate_right, on.brightness, on.contrast, on.colors);
  // The same preview becomes the shown picture, the base and the pristine preview.
  Image1->Picture().SetGraphic(preview.get());
  PreviewBase().SetGraphic(preview.get());
  PristinePreview().SetGraphic(preview.get());
  RotationCount = 0;
  Show();
}

void TForm17::BitBtn1Click(TObject*) {
  if (working_) return;
  current_effect_ = "rota2";
  // Keeps the count in -2..2 with the same direction: 0, -1, -2, then a fourth left turn of three
  // gives 1, since three left turns equal one right turn.
  RotationCount = RotationCount == -2 ? 1 : RotationCount - 1;
  // The preview is turned as it now stands, slider effects included.
  std::unique_ptr<TBitmap> turned = RotateBitmapCCW(Image1->Picture().Bitmap());
  Image1->Picture().SetGraphic(turned.get());
  // The base is turned too, so a slider moved again after the turn recomputes from the turned
  // picture even though LastMode still names that slider.
  PreviewBase().SetGraphic(turned.get());
}

void TForm17::BitBtn2Click(TObject*) {
  if (working_) return;
  current_effect_ = "rota1";
  // Same wrap to the right: 2 becomes -1.
  RotationCount = RotationCount == 2 ? -1 : RotationCount + 1;
  std::unique_ptr<TBitmap> turned = RotateBitmapCW(Image1->Picture().Bitmap());
  Image1->Picture().SetGraphic(turned.get());
  PreviewBase().SetGraphic(turned.get());
}

void TForm17::TrackBarChange(TObject* Sender) {
  // Only the first change of a burst starts the timer; later ones only count, so the preview is
  // recomputed at most once per tick.
  if (pending_changes_ == 0) Timer1->SetEnabled(true);
  ++pending_changes_;
  // The last slider moved becomes the current effect; only it is previewed at the next tick.
  for (const TSliderEffect& effect : kSliderEffects)
    if (this->*effect.slider == Sender) current_effect_ = effect.tag;
}

void TForm17::Timer1Timer(TObject*) {
  Timer1->SetEnabled(false);
  // A new effect starts from the result of the ones before; the same slider
  // again recomputes from the same base.
  if (LastMode != current_effect_) {
    // For example, after brightness and then contrast, moving brightness again brightens the
    // contrasted preview instead of redoing the first brightening.
    PreviewBase().Assign(Image1->Picture());
    LastMode = current_effect_;
  }
  TBitmap& preview = Image1->Picture().Bitmap();
  TBitmap& base = PreviewBase().Bitmap();
  // Both bitmaps are put in 24-bit form before the adjust reads the base and writes the preview.
  preview.SetPixelFormat(pf24bit);
  base.SetPixelFormat(pf24bit);
  // The control's height and width are passed as rows and width.
  for (const TSliderEffect& effect : kSliderEffects)
    if (current_effect_ == effect.tag)
      effect.adjust(preview, base, Image1->Height(), Image1->Width(), (this->*effect.slider)->Position());
  Image1->Refresh();
  // Back to 0, so the next slider change starts the timer again.
  pending_changes_ = 0;
}

void TForm17::BitBtn5Click(TObject*) {
  if (working_) return;
  // The preview, base, turn count and LastMode are reset; the sliders keep their positions.
  Image1->Picture().Assign(PristinePreview());
  PreviewBase().Assign(PristinePreview());
  LastMode.clear();
  RotationCount = 0;
}

void TForm17::BitBtn4Click(TObject*) {
  if (!working_) Hide();
}

int TForm17::EditedEntry() const {
  const TStrings& list = Form1->ListBox1->Items();
  // The stored index is used while it still names the same file; otherwise the first entry with
  // that path is found, or -1. For example, entry 3 moved up to 2: list[3] now differs, and
  // IndexOf gives 2.
  if (entry_ >= 0 && entry_ < list.Count() && list[entry_] == entry_path_) return entry_;
  return list.IndexOf(entry_path_);
}

std::unique_ptr<TBitmap> TForm17::AdjustedPicture() {
  // Sliders moved while the picture is worked on do not change this run.
  std::array<int, kSliderEffects.size()> amounts{};
  for (size_t i = 0; i < kSliderEffects.size(); ++i) amounts[i] = (this->*kSliderEffects[i].slider)->Position();

  auto work = std::make_unique<TBitmap>();
  work->Assign(*full_picture_);
  // The turns are replayed |RotationCount| times in the direction of its sign; -2 gives two left
  // turns.
  for (int turn = 0; turn < std::abs(RotationCount); ++turn)
    work = RotationCount < 0 ? RotateBitmapCCW(*work) : RotateBitmapCW(*work);
  for (size_t i = 0; i < kSliderEffects.size(); ++i) {
    // A slider at 0 is skipped, and its progress text is not shown.
    if (amounts[i] == 0) continue;
    Label2->SetCaption(kSliderEffects[i].progress);
    // Lets the progress text paint before the long pass over the whole picture.
    Application().ProcessMessages();
    work->SetPixelFormat(pf24bit);
    // The work bitmap is both source and target, so each effect builds on the ones before it in
    // table order.
    kSliderEffects[i].adjust(*work, *work, work->Height(), work->Width(), amounts[i]);
  }
  return work;
}

void TForm17::SaveBackup(int entry, TBitmap& picture) {
  const std::string path = Form1->ListBox1->Items()[entry];
  const TBackupKind kind = BackupKindOf(path);
  // An entry that is neither JPEG nor GIF gets no backup, and nothing is said.
  if (kind == TBackupKind::None) return;
  // A backup is edited in place; anything else gets a new backup.
  const bool in_place = InBackupFolder(path);
  // For example, with backup_number_ 4 a list picture gets the first free number above 4, while a
  // picture already in the backups folder keeps its own path and number.
  const int number = in_place ? backup_number_ : NextBackupNumber(backup_number_);
  const std::string backup = in_place ? path : BackupFileName(number, kind);
  if (kind == TBackupKind::Jpeg) {
    TJPEGImage jpeg;
    jpeg.Assign(picture);
    SaveWholeFile(backup, [&](const std::string& file) { SaveJpegWithFallback(jpeg, file); });
  } else {
    TGIFImage gif;  // its defaults reduce the colours
    gif.Assign(picture);
    SaveWholeFile(backup, [&](const std::string& file) { gif.SaveToFile(file); });
  }
  // Reached only after a whole save, since SaveWholeFile throws on failure; the next new backup is
  // searched above this number.
  backup_number_ = number;
  Form1->ListBox1->Items().SetStrings(entry, backup);
  // The main window's preview shows the backup when its entry is selected.
  if (Form1->ListBox1->ItemIndex() == entry) Form1->ListBox1Click(Form1->ListBox1);
}

void TForm17::BitBtn3Click(TObject*) {
  // Nothing happens while a save runs or before any picture has been loaded.
  if (working_ || !full_picture_) return;
  working_ = true;
  Screen().SetCursor(crHourGlass);
  Label2->SetCaption("Berechne Backupgrafik..");
  // Its destructor restores the cursor, clears the status line and ends working_ on every way out,
  // a thrown save error included.
  struct Finish {
    TForm17* form;
    ~Finish() {
      Screen().SetCursor(crDefault);
      form->Label2->SetCaption("");
      form->working_ = false;
    }
  } finish{this};

  // With no net turn and every slider at 0 nothing is saved and the window just closes.
  bool changed = RotationCount != 0;
  for (const TSliderEffect& effect : kSliderEffects) changed = changed || (this->*effect.slider)->Position() != 0;
  if (changed) {
    std::unique_ptr<TBitmap> work = AdjustedPicture();
    const int entry = EditedEntry();
    // The entry may have been removed or renamed in the list while the editor was open.
    if (entry < 0) {
      ShowMessage("Das Bild ist nicht mehr in der Liste. / The picture is no longer in the list.");
      Hide();
      return;
    }
    SaveBackup(entry, *work);  // a failure leaves the window open and the entry as it was
  }
  Hide();
}
