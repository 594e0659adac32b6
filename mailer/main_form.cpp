#include "handoff/mail_handoff_contract.h"
#include "mailer/accounts_file.h"
#include "mailer/mailer_forms.h"
#include "platform/core/app_path.h"
#include "platform/core/files.h"
#include "platform/core/text_encoding.h"
#include "platform/forms/message_box.h"
#include "platform/forms/named_control.h"
#include "platform/forms/screen.h"
#include "platform/messages/application.h"

namespace mailorix {

TForm1* Form1 = nullptr;
std::vector<std::string> AccountList;
std::vector<std::string> ChooserList;
std::string AccountMode;
std::string LoginFlag = "no";
std::string BccText;
std::vector<std::string> ProgramArguments;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  SetName("Form1");
  SetCaption("TESSERA THUMBNAILS Gallery-Mailer");
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  SetClientWidth(420);
  SetClientHeight(256);
  BuildAddressArea();
  BuildSendArea();
  BuildMessageLists();
  BuildMailClient();
  BuildMenus();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
}

void TForm1::BuildAddressArea() {
  Label1 = Placed(MakeControl<TLabel>(this, "Label1", "Accountname ->"), 12, 16, 120, 20);
  Label2 = Placed(MakeControl<TLabel>(this, "Label2", "Title (Subject) ->"), 12, 48, 120, 20);
  Label3 = Placed(MakeControl<TLabel>(this, "Label3", "To (email)->"), 12, 80, 120, 20);
  Label4 = Placed(MakeControl<TLabel>(this, "Label4", "BCC ->"), 12, 112, 120, 20);
  ComboBox1 = Placed(MakeControl<TComboBox>(this, "ComboBox1", "Accounts"), 140, 12, 264, 24);
  Edit5 = Placed(MakeControl<TEdit>(this, "Edit5", "My gallery email"), 140, 44, 264, 24);
  Edit1 = Placed(MakeControl<TEdit>(this, "Edit1"), 140, 76, 264, 24);
  Edit2 = Placed(MakeControl<TEdit>(this, "Edit2"), 140, 108, 264, 24);
}

void TForm1::BuildSendArea() {
  Button2 = Placed(MakeControl<TButton>(this, "Button2", "Send.."), 140, 144, 120, 28);
  BitBtn1 = Placed(MakeControl<TBitBtn>(this, "BitBtn1", "Close"), 284, 144, 120, 28);
  ProgressBar1 = Placed(MakeControl<TProgressBar>(this, "ProgressBar1"), 12, 188, 392, 20);
  ProgressBar1->SetMin(0);
  ProgressBar1->SetMax(8);
  ProgressBar1->SetStep(1);
  // The timer enables Send once an account and a message are there.
  Button2->SetEnabled(false);
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
}

void TForm1::BuildMessageLists() {
  ListBox1 = MakeControl<TListBox>(this, "ListBox1");
  ListBox1->SetVisible(false);
  Memo1 = MakeControl<TMemo>(this, "Memo1");
  Memo1->SetVisible(false);
}

void TForm1::BuildMailClient() {
  Timer1 = MakeControl<TTimer>(this, "Timer1");
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
  SmtpCli1 = MakeControl<TSmtpCli>(this, "SmtpCli1");
  SmtpCli1->SetLocalAddr("0.0.0.0");
  SmtpCli1->SetPort("smtp");
  SmtpCli1->SetAuthType(smtpAuthLogin);
  SmtpCli1->SetCharSet("iso-8859-1");
  SmtpCli1->SetContentType(smtpPlainText);
  SmtpCli1->OnRequestDone = [this](TObject* s, TSmtpRequest k, uint16_t e) { SmtpCli1RequestDone(s, k, e); };
}

void TForm1::BuildMenus() {
  MainMenu1 = MakeControl<TMainMenu>(this, "MainMenu1");
  Accounts1 = MakeControl<TMenuItem>(this, "Accounts1", "Accounts");
  Neu1 = MakeControl<TMenuItem>(this, "Neu1", "New");
  Bearbeiten1 = MakeControl<TMenuItem>(this, "Bearbeiten1", "Edit");
  ProgrammInfo1 = MakeControl<TMenuItem>(this, "ProgrammInfo1", "Program-Info");
  Accounts1->Add(Neu1);
  Accounts1->Add(Bearbeiten1);
  MainMenu1->Items()->Add(Accounts1);
  MainMenu1->Items()->Add(ProgrammInfo1);
  SetMenu(MainMenu1);
  Neu1->OnClick = [this](TObject* s) { Neu1Click(s); };
  Bearbeiten1->OnClick = [this](TObject* s) { Bearbeiten1Click(s); };
  ProgrammInfo1->OnClick = [this](TObject* s) { ProgrammInfo1Click(s); };
}

void TForm1::LoadAccounts() {
  AccountList = ReadAccountLines();
  ComboBox1->Items().Clear();
  for (const std::string& line : AccountList) ComboBox1->Items().Add(UnscrambleAccount(line).name);
  ComboBox1->SetText("Accounts");
}

void TForm1::FormCreate(TObject*) {
  // Runs before the message loop: a file that cannot be read is reported
  // here, as the loop would report it, and the window still opens.
  try {
    Start();
  } catch (const Exception& e) {
    Application().ShowException(e);
  }
}

void TForm1::Start() {
  // The folder is this program's own: held before anything of it is read.
  folder_lock_ = std::make_unique<handoff::TMailFolderLock>(AppPath());
  folder_lock_->Share();
  gallery_.reset();
  LoadAccounts();
  Memo1->Lines().Clear();
  ListBox1->Items().Clear();
  // Without an argument the program only manages accounts.
  if (ProgramArguments.empty()) return;
  const std::optional<int> count = handoff::ReadPictureCount(ProgramArguments[0]);
  if (!count) {
    ShowMessage("\"" + ProgramArguments[0] + "\" is not a number of pictures (at most " +
                std::to_string(handoff::kMaxPictures) + "). The mail sender opens for managing accounts only.");
    return;
  }
  // The sender lies in the hand-off folder.
  const std::string body = handoff::BodyFileIn(AppPath());
  if (!FileExists(body)) {
    ShowMessage("The mail body is missing:\n" + body + "\n\nThe mail sender opens for managing accounts only.");
    return;
  }
  gallery_ = handoff::ReadHandedGallery(AppPath(), *count);
  Memo1->Lines().SetText(DecodeFileText(gallery_->body));
  for (const std::string& path : gallery_->thumbnails) ListBox1->Items().Add(path);
}

void TForm1::Button2Click(TObject*) {
  // One send at a time, and one per click however fast the user clicks: the
  // rest of a double or triple click goes to the disabled Send, not to a
  // second send nor to a window the send opens under the mouse.
  if (sending_ || send_pressed_) return;
  send_pressed_ = true;
  Button2->SetEnabled(false);
  struct Release {
    TForm1* form;
    ~Release() {
      form->send_pressed_ = false;
      form->Timer1Timer(form->Timer1);
    }
  } release{this};
  WaitOutDoubleClick();
  StartSend();
}

void TForm1::Timer1Timer(TObject*) {
  Button2->SetEnabled(!sending_ && !send_pressed_ && ComboBox1->ItemIndex() != -1 && !Memo1->Text().empty() &&
                      !Edit1->Text().empty() && !Edit5->Text().empty());
}

void TForm1::ProgrammInfo1Click(TObject*) { ShowMessage("TESSERA THUMBNAILS - Gallery Mailer V 1.0"); }

void TForm1::BitBtn1Click(TObject*) {
  if (sending_) SmtpCli1->Abort();
  Application().Terminate();
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  // A send still running is ended cleanly: the server drops the message.
  if (sending_) SmtpCli1->Abort();
}

void TForm1::FormMouseMove(TObject*, TShiftState, int, int) { Screen().SetCursor(crDefault); }

}  // namespace mailorix
