// Start, the enabling timer, the page tabs and the buttons that open dialogs.
#include "gallery/common/build_state.h"
#include "gallery/run/mail_handoff.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/folder_picker.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/head_editor.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/mail_sender_watch.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/sounds.h"
#include "platform/core/dates.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"

void TForm1::Image31Click(TObject*) {
  // A click that arrives while a run goes on (a double click on Start, say)
  // must not start a second one.
  if (building_) return;
  // The mail sender still open holds the body of the last e-mail gallery and
  // sends its thumbnails: a run now would change them under it.
  if (RadioButton4->Checked() && MailSenderRunning()) {
    ShowMessage(MailSenderStillOpen());
    BringMailSenderToFront();
    return;
  }
  PlayClickSound();
  StartBuild = true;
  TakeMailLayout();
  if (RadioButton10->Checked()) {
    Form11->Edit1->SetText(Edit22->Text());
    Form11->Edit2->SetText(Edit23->Text());
    Form11->Edit3->SetText(Edit24->Text());
  }
  Form2->SetCaption("Select Directory / Zielorder auswählen..");
  Form2->Label1->SetCaption("Select Gallary Destination / Wohin soll die Galerie gespeichert werden?:");
  if (RadioButton4->Checked() || RadioButton10->Checked())
    RunBuild();
  else
    Form2->Show();
}

void TForm1::TakeMailLayout() {
  if (!RadioButton4->Checked()) return;
  Edit4->SetText(Edit14->Text());
  Edit5->SetText(Edit15->Text());
}

void TForm1::SetRunControlsEnabled(bool enabled) {
  for (TMenuItem* entry : {Save1, Load1, Exit1, English1, Deutsch1, BackToAssist1}) entry->SetEnabled(enabled);
  for (TControl* control : std::initializer_list<TControl*>{Image25, Image26, Image27, BitBtn6, BitBtn12, Label52, Image31,
                                                            Image16, Image17, Image56, Image6})
    control->SetEnabled(enabled);
}

void TForm1::RunBuild() {
  building_ = true;
  close_after_run_ = false;
  SetRunControlsEnabled(false);
  struct Restore {
    TForm1* form;
    ~Restore() {
      form->building_ = false;
      form->SetRunControlsEnabled(true);
      form->BitBtn6->SetEnabled(form->ListBox1->Items().Count() > 0);
      form->BitBtn12->SetEnabled(form->ListBox1->Items().Count() > 0);
    }
  };
  {
    Restore restore{this};
    // The second click of a double click on Start goes to the disabled
    // button, not to the first window the run opens where Start was.
    WaitOutDoubleClick();
    BitBtn2Click(this);
  }
  // A run that fails instead keeps the window up to report it.
  if (!close_after_run_) return;
  close_after_run_ = false;
  Close();
}

void TForm1::Timer1Timer(TObject*) {
  FollowMailSenders();
  TFont plain = Label27->Font();
  plain.SetStyle(0);
  Label27->SetFont(plain);
  Edit9->SetEnabled(CheckBox10->Checked());
  const bool link = ComboBox1->ItemIndex() != 1;
  for (TControl* control : std::initializer_list<TControl*>{CheckBox7, Label24, UpDown6}) control->SetEnabled(link);
  // A running build keeps the list buttons off until it ends.
  const bool movable = ListBox1->Items().Count() > 0 && !building_;
  BitBtn6->SetEnabled(movable);
  BitBtn12->SetEnabled(movable);
  ApplyLanguage();
  ComboBox1->SetEnabled(RadioButton3->Checked());
  for (TControl* control : std::initializer_list<TControl*>{Edit1, UpDown1}) control->SetEnabled(RadioButton1->Checked());
  for (TControl* control : std::initializer_list<TControl*>{Edit2, UpDown2, Edit3, UpDown3})
    control->SetEnabled(RadioButton2->Checked());
}

void TForm1::PageControl1Changing(TObject*, bool&) {
  ProgressBar1->SetMax(ListBox1->Items().Count());
  ProgressBar1->SetPosition(0);
}

void TForm1::PageControl1MouseDown(TObject*, TMouseButton, TShiftState, int, int) { PlayClickSound(); }

void TForm1::Image21Click(TObject*) {
  Form7->Show();
  PlayClickSound();
}

void TForm1::Image22Click(TObject*) {
  Form6->Show();
  PlayClickSound();
}

void TForm1::Image23Click(TObject*) {
  Form9->Show();
  PlayClickSound();
}

void TForm1::Image51Click(TObject*) {
  PlayClickSound();
  Form14->Memo1->SetText(HtmlHead);
  Form14->Show();
}

void TForm1::Label27Click(TObject*) { Form11->Show(); }

void TForm1::Label51Click(TObject*) { Form11->Show(); }

void TForm1::LoadExtraText(TMemo* memo) {
  if (OpenDialog1->Execute()) memo->Lines().LoadFromFile(OpenDialog1->FileName);
  PlayClickSound();
}

void TForm1::RadioButton11Click(TObject*) { CheckBox9->SetChecked(true); }

void TForm1::RadioButton12Click(TObject*) { CheckBox9->SetChecked(false); }

void ShowMainWindowInPdfMode() {
  TForm1& f = *Form1;
  f.Edit27->SetText(TodayShortDate());
  ShowLimitsOnPdfPage();
  f.RadioButton10->SetChecked(true);
  f.CheckBox9->SetChecked(true);
  f.RadioButton13->SetChecked(true);
  f.TabSheet8->SetTabVisible(true);
  for (TTabSheet* page : {f.TabSheet4, f.TabSheet6, f.TabSheet2, f.TabSheet5}) page->SetTabVisible(false);
  f.PageControl1->SetActivePage(f.TabSheet1);
  f.Show();
}

void ShowLimitsOnPdfPage() {
  TForm1& f = *Form1;
  f.Edit22->SetText(Form11->Edit1->Text());
  f.Edit23->SetText(Form11->Edit2->Text());
  f.Edit24->SetText(Form11->Edit3->Text());
}

void ShowMainWindowInMailMode() {
  TForm1& f = *Form1;
  f.TabSheet8->SetTabVisible(false);
  f.TabSheet4->SetTabVisible(true);
  f.TabSheet6->SetTabVisible(false);
  f.TabSheet2->SetTabVisible(false);
  f.TabSheet5->SetTabVisible(true);
  f.RadioButton4->SetChecked(true);
  f.PageControl1->SetActivePage(f.TabSheet1);
  f.Show();
}
