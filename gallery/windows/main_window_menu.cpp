// The main menu's entries and closing the window.
#include "gallery/common/build_state.h"
#include "gallery/common/language.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/save_question.h"
#include "platform/messages/application.h"

void TForm1::AnAus1Click(TObject*) { AnAus1->SetChecked(!AnAus1->Checked()); }

void TForm1::Color1Click(TObject*) { Color1->SetChecked(!Color1->Checked()); }

void TForm1::English1Click(TObject*) {
  English1->SetChecked(!English1->Checked());
  if (!English1->Checked()) return;
  LanguageCode = "eng";
  LanguageApplied = false;
  ApplyLanguage();
}

void TForm1::Deutsch1Click(TObject*) {
  Deutsch1->SetChecked(!Deutsch1->Checked());
  if (!Deutsch1->Checked()) return;
  LanguageCode = "ger";
  LanguageApplied = false;
  ApplyLanguage();
}

// The close ends the program unless the user takes it back.
void TForm1::Exit1Click(TObject*) { Close(); }

bool TForm1::AskToSaveProject() {
  const TModalResult answer = Form8->ShowModal();
  if (answer == mrYes) Save1Click(this);
  return answer != mrCancel;  // the close box or Escape
}

void TForm1::BackToAssist1Click(TObject*) {
  // The start screen is the program's main window; while the program
  // starts with this window instead, there is nothing to go back to.
  TForm* start = MainForm();
  if (!start || start == this) return;
  StopPreviewAnimation();
  Hide();
  start->Show();
}

void TForm1::FormClose(TObject*, TCloseAction& Action) {
  if (building_) {
    // The run is further down this very call chain: it is cancelled now,
    // and once it has stopped the window closes as it would have.
    ContinueBuild = false;
    close_after_run_ = true;
    Form12->Hide();
    Action = caNone;
    return;
  }
  if (!AskToSaveProject()) {
    Action = caNone;
    return;
  }
  SaveSettingsOnExit();
  StopPreviewAnimation();
  // No window of the program would be left to end it: a close by the
  // window manager ends it as File > Exit does.
  Application().Terminate();
}
