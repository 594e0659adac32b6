#pragma once

// The mail sender's windows. They live in their own namespace: the gallery
// builder has windows of the same names, and tests link both.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "handoff/handed_gallery.h"
#include "handoff/mail_folder_lock.h"
#include "platform/forms/buttons.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/menus.h"
#include "platform/forms/range_controls.h"
#include "platform/forms/static_controls.h"
#include "platform/messages/timer.h"
#include "smtp/smtp_cli.h"

namespace mailorix {

// The main window: account, subject, recipients, Send, and the progress.
class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner = nullptr);

  TLabel *Label1, *Label2, *Label3, *Label4;
  TComboBox* ComboBox1;  // account names
  TEdit* Edit5;          // subject
  TEdit* Edit1;          // recipient
  TEdit* Edit2;          // blind-copy recipients
  TButton* Button2;      // "Send.."
  TProgressBar* ProgressBar1;
  TBitBtn* BitBtn1;      // "Close"
  TListBox* ListBox1;    // attachment paths (hidden)
  TMemo* Memo1;          // the HTML body (hidden)
  TTimer* Timer1;
  TSmtpCli* SmtpCli1;
  TMainMenu* MainMenu1;
  TMenuItem *Accounts1, *Neu1, *Bearbeiten1, *ProgrammInfo1;

  void FormCreate(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void Button2Click(TObject* Sender);
  void SmtpCli1RequestDone(TObject* Sender, TSmtpRequest RqType, uint16_t ErrorCode);
  void BuildRcptList();
  void Neu1Click(TObject* Sender);
  void Bearbeiten1Click(TObject* Sender);
  void ProgrammInfo1Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

  bool Sending() const { return sending_; }
  // True once a send ended with the server's acceptance of the message.
  bool Sent() const { return sent_; }
  // Fired when a send has ended, after its closing lines (for the test option).
  TNotifyEvent OnSendEnded;

 private:
  // The window's areas, top to bottom, and what works behind them.
  void BuildAddressArea();
  void BuildSendArea();
  void BuildMessageLists();
  void BuildMailClient();
  void BuildMenus();
  void Start();
  // Everything Send does once the click is taken: checks, login, connect.
  void StartSend();
  void Protocol(const std::string& line);
  // Tells the user and returns false when a field cannot go into the mail.
  bool FieldsFit();
  // The next request after one that ended well.
  void NextRequest(TSmtpRequest Ended);
  // Logs the failure and closes the session; its end ends the send.
  void FailSend(const std::string& reason);
  void EndSend();
  // Reads kto.dat into the account list and the names into ComboBox1.
  void LoadAccounts();
  bool ThumbnailsPresent();
  // Says so and returns false unless the folder, held from now on, still
  // holds the gallery read at the start.
  bool GalleryUnchanged();
  // Shared while the program runs: no builder rewrites the folder meanwhile.
  std::unique_ptr<handoff::TMailFolderLock> folder_lock_;
  std::optional<handoff::THandedGallery> gallery_;  // as read at the start
  bool sending_ = false;
  bool sent_ = false;
  bool send_pressed_ = false;  // from the click until its send has started or was refused
};

// The account editor.
class TForm2 : public TForm {
 public:
  explicit TForm2(TComponent* owner = nullptr);

  TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  TRadioButton* RadioButton1;  // "yes"
  TRadioButton* RadioButton2;  // "no"
  TButton* Button1;            // "Abort"
  TButton* Button2;            // "Save settings ->"

  void FormCreate(TObject* Sender);
  void RadioButton1Click(TObject* Sender);
  void RadioButton2Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
};

// The account chooser for editing.
class TForm4 : public TForm {
 public:
  explicit TForm4(TComponent* owner = nullptr);

  TLabel* Label1;
  TComboBox* ComboBox1;
  TButton* Button1;  // "Ok ->"

  void Button1Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
};

// The protocol window.
class TForm6 : public TForm {
 public:
  explicit TForm6(TComponent* owner = nullptr);
  TMemo* Memo1;
};

// Asks for the user name and password of a login account without them.
class TForm7 : public TForm {
 public:
  explicit TForm7(TComponent* owner = nullptr);

  TLabel *Label1, *Label2;
  TEdit* Edit1;
  TEdit* Edit2;
  TButton* Button1;  // "Ok"
  TButton* Button2;  // "Abort"

  void Button2Click(TObject* Sender);
};

extern TForm1* Form1;
extern TForm2* Form2;
extern TForm4* Form4;
extern TForm6* Form6;
extern TForm7* Form7;

// Program-wide state.
extern std::vector<std::string> AccountList;  // scrambled lines; entry i belongs to ComboBox1's item i
extern std::vector<std::string> ChooserList;  // the same for the chooser of Edit
extern std::string AccountMode;               // "N" new account, "B" edit account
extern std::string LoginFlag;                 // "yes" or "no"
extern std::string BccText;
// The command line after the program name.
extern std::vector<std::string> ProgramArguments;

// Makes every window once, in order; the first is the main window.
void CreateMailerWindows();

}  // namespace mailorix
