#pragma once

#include <memory>
#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/range_controls.h"
#include "platform/forms/static_controls.h"
#include "platform/graphics/bitmap.h"
#include "platform/messages/timer.h"

// What the main window's "Edit Picture.." menu opens the editor for.
enum TEditorEffect { efRotation, efBrightness, efContrast, efColors };

// The picture editor: turns a picture of the main window's list by quarter
// turns, or changes its brightness, contrast or a colour channel, on a small
// preview. "Ok!" applies the same to the whole picture and saves a backup
// copy beside the program, to which the list entry is then re-pointed; the
// file the entry pointed to before is never written.
class TForm17 : public TForm {
 public:
  explicit TForm17(TComponent* owner = nullptr);
  ~TForm17() override;

  TLabel* Label1;  // "Rotation / Drehen:"
  TBitBtn* BitBtn1;  // -90
  TBitBtn* BitBtn2;  // +90
  TLabel* Label3;
  TTrackBar* TrackBar1;  // brightness
  TLabel* Label7;
  TTrackBar* TrackBar5;  // contrast
  TLabel* Label4;
  TTrackBar* TrackBar2;  // red
  TLabel* Label5;
  TTrackBar* TrackBar3;  // green
  TLabel* Label6;
  TTrackBar* TrackBar4;  // blue
  TPanel* Panel1;
  TLabel* Label8;  // "Vorschau"
  TImage* Image1;  // the preview
  TBitBtn* BitBtn3;  // Ok!
  TBitBtn* BitBtn4;  // Cancel
  TBitBtn* BitBtn5;  // Reset
  TLabel* Label2;  // progress while "Ok!" works
  TTimer* Timer1;  // puts a burst of slider changes on the preview

  // The effect tag for which the preview base was last taken.
  std::string LastMode;
  // Signed quarter turns, -2..2; positive is clockwise.
  int RotationCount = 0;

  // Sets the sliders to 0 and enables each group of controls by its flag.
  void initElements(bool RotateLeft, bool RotateRight, bool Brightness, bool Contrast, bool Colors);
  // Opens the editor on list entry `Entry` of the main window for one
  // effect: loads the entry's picture, prepares the preview and shows the
  // window. A picture that cannot be loaded raises an error naming the file.
  void EditEntry(int Entry, TEditorEffect Effect);

  void FormCreate(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void TrackBarChange(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn5Click(TObject* Sender);

  // The preview base on which a slider effect is computed, and the preview
  // as it was when the editor opened; the main window holds both.
  TPicture& PreviewBase();
  TPicture& PristinePreview();

 private:
  void BuildPreview();
  void BuildSliders();
  void BuildButtons();
  // The list entry being edited, or -1 when it is no longer in the list.
  int EditedEntry() const;
  // The whole picture with every change of this opening applied.
  std::unique_ptr<TBitmap> AdjustedPicture();
  // Saves the adjusted picture as the entry's backup and re-points the entry.
  void SaveBackup(int entry, TBitmap& picture);

  std::unique_ptr<TBitmap> full_picture_;
  int entry_ = -1;
  std::string entry_path_;
  std::string current_effect_;
  int pending_changes_ = 0;
  int backup_number_ = 0;
  bool working_ = false;
};

extern TForm17* Form17;
