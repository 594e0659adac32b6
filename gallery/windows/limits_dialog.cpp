/*
 * Builds the limits dialog: height, width and file-size edits starting at 400, 600 and 150, with
 * German texts from kLimitsCaptions. OK checks that all three parse as whole numbers, then copies
 * them into the main window's two sets of limit edits and hides the window. Each show saves the
 * three texts, and a close by Escape or the close box restores them.
 */
#include "gallery/windows/limits_dialog.h"

#include "gallery/windows/caption_tables.h"
#include "gallery/windows/main_window.h"
#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/forms/message_box.h"
#include "platform/forms/named_control.h"

TForm11* Form11 = nullptr;

TForm11::TForm11(TComponent* owner) : TForm(owner) {
  SetName("Form11");
  SetCaption("Internet / Browser optimizes & Image Kompression");
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);  // over the main window, which stays on top
  SetColor(clWhite);
  SetPosition(poScreenCenter);
  SetClientWidth(420);
  SetClientHeight(300);
  Label1 = LabelAt(this, "Label1", German(kLimitsCaptions, "Label1"), 10, 14);
  Edit1 = Placed(MakeControl<TEdit>(this, "Edit1", "400"), 220, 10, 90, 24);
  Label2 = LabelAt(this, "Label2", German(kLimitsCaptions, "Label2"), 10, 44);
  Edit2 = Placed(MakeControl<TEdit>(this, "Edit2", "600"), 220, 40, 90, 24);
  Label3 = LabelAt(this, "Label3", German(kLimitsCaptions, "Label3"), 10, 74);
  // The up-down holds the file-size field between 10 and 1000, starting at 150.
  UpDown1 = MakeNumberField(this, Edit3, "Edit3", "UpDown1", 10, 1000, 150);
  PlaceNumberField(UpDown1, 220, 70, 90, 24);
  Memo1 = Placed(MakeControl<TMemo>(this, "Memo1"), 10, 108, 400, 140);
  Memo1->SetWordWrap(true);
  Memo1->SetText(German(kLimitsCaptions, "Memo1"));
  Memo1->SetReadOnly(true);
  BitBtn1 = Placed(MakeControl<TBitBtn>(this, "BitBtn1", "OK"), 320, 258, 90, 32);
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  BitBtn1->SetDefault(true);
  SetCloseOnEscape(true);
  // Escape or the close box: nothing is copied, and the limits are those
  // the dialog opened with, which the project saves and a web run reads.
  OnShow = [this](TObject*) {
    // Show and close use the same index, so the i-th saved text goes back to the i-th edit.
    for (size_t i = 0; i < Limits().size(); ++i) opening_limits_[i] = Limits()[i]->Text();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    for (size_t i = 0; i < Limits().size(); ++i) Limits()[i]->SetText(opening_limits_[i]);
  };
}

void TForm11::BitBtn1Click(TObject*) {
  const struct {
    TEdit* edit;
    const char* message;
  } limits[] = {{Edit1, "kein gültiger Wert in Höhe"},
                {Edit2, "kein gültiger Wert in Weite"},
                {Edit3, "kein gültiger Wert in Dateigröße"}};
  // The check stops at the first edit that is not a whole number, shows its German message and
  // copies nothing, so the dialog stays open. For example, a height of "40x" gives "kein gültiger
  // Wert in Höhe" even when the width is also bad.
  for (const auto& limit : limits) {
    try {
      // The parsed value is discarded; the call only checks the text.
      StrToInt(limit.edit->Text());
    } catch (const EConvertError&) {
      ShowMessage(limit.message);
      return;
    }
  }
  TForm1& main = *Form1;
  // Each limit goes to two edits on the main window: Edit1 to Edit19 and Edit22, Edit2 to Edit20
  // and Edit23, and Edit3 to Edit21 and Edit24.
  const std::pair<TEdit*, TEdit*> copies[] = {{Edit1, main.Edit19}, {Edit2, main.Edit20}, {Edit3, main.Edit21},
                                              {Edit1, main.Edit22}, {Edit2, main.Edit23}, {Edit3, main.Edit24}};
  for (auto [from, to] : copies) to->SetText(from->Text());
  // Hide rather than a close, so OnClose does not put back the texts the dialog opened with.
  Hide();
}
