#include "mailer/accounts_file.h"
#include "mailer/mailer_forms.h"
#include "platform/core/files.h"
#include "platform/core/text_encoding.h"
#include "platform/forms/message_box.h"
#include "platform/messages/application.h"
#include "smtp/smtp_text.h"
#include "socket/wsocket_resolve.h"

namespace mailorix {

void TForm1::Protocol(const std::string& line) { Form6->Memo1->Lines().Add(line); }

bool TForm1::ThumbnailsPresent() {
  std::string missing;
  for (const std::string& path : ListBox1->Items().Lines())
    if (!FileExists(path)) missing += "\n" + path;
  if (missing.empty()) return true;
  ShowMessage("These pictures of the gallery are missing:" + missing);
  return false;
}

void TForm1::Button2Click(TObject*) {
  if (sending_) return;  // one send at a time
  const int index = ComboBox1->ItemIndex();
  if (index < 0 || index >= static_cast<int>(AccountList.size())) return;
  if (!ThumbnailsPresent()) return;
  ProgressBar1->SetPosition(0);
  SmtpCli1->SetContentType(smtpHTML);
  Form6->Memo1->Lines().Clear();
  const TAccount account = UnscrambleAccount(AccountList[static_cast<size_t>(index)]);
  SmtpCli1->SetHost(account.host);
  SmtpCli1->SetUsername(account.user);
  SmtpCli1->SetPassword(account.password);
  SmtpCli1->SetPort(account.port);
  SmtpCli1->SetFromName(account.address);
  SmtpCli1->SetHdrFrom(account.address);
  for (const std::string* line : {&account.name, &account.host, &account.user, &account.port, &account.address})
    Protocol(*line);
  SmtpCli1->SetHdrTo(Edit1->Text());
  SmtpCli1->SetAuthType(account.login == "yes" ? smtpAuthLogin : smtpAuthNone);
  if (account.login == "yes" && (account.user.empty() || account.password.empty())) {
    Form7->Edit1->SetText(account.user);
    Form7->Edit2->SetText(account.password);
    if (Form7->ShowModal() != mrOk) return;
    SmtpCli1->SetUsername(Form7->Edit1->Text());
    SmtpCli1->SetPassword(Form7->Edit2->Text());
  }
  // The greeting names this host; a subject with blanks is no host name.
  SmtpCli1->SetSignOn("");
  SmtpCli1->SetHdrSubject(EncodedHeaderText(Edit5->Text()));
  SmtpCli1->SetHdrCc("");
  SmtpCli1->EmailFiles().Assign(ListBox1->Items());
  BccText = Edit2->Text();
  BuildRcptList();
  bool recipient = false;
  for (const std::string& line : SmtpCli1->RcptName().Lines()) recipient = recipient || !line.empty();
  if (!recipient) {
    ShowMessage("Please enter the e-mail address of a recipient.");
    return;
  }
  // The body goes out in the charset it declares.
  TStringList body;
  for (const std::string& line : Memo1->Lines().Lines()) body.Add(Utf8ToHtmlLatin1(line));
  SmtpCli1->SetMailMessage(body);
  Protocol("Versand Info: ->");
  sending_ = true;
  sent_ = false;
  Button2->SetEnabled(false);
  Form6->Show();
  SmtpCli1->Connect();
}

void TForm1::BuildRcptList() {
  TStringList list;
  std::string t;
  if (!TrimText(SmtpCli1->HdrTo()).empty()) t = TrimText(SmtpCli1->HdrTo());
  if (!TrimText(SmtpCli1->HdrCc()).empty()) t += ";" + TrimText(SmtpCli1->HdrCc());
  if (!TrimText(BccText).empty()) t += ";" + TrimText(BccText);
  if (!t.empty() && t[0] == ';') t = TrimText(t.substr(1));
  for (size_t at; (at = t.find(';')) != std::string::npos; t.erase(0, at + 1)) list.Add(TrimText(t.substr(0, at)));
  list.Add(TrimText(t));
  SmtpCli1->SetRcptName(list);
}

void TForm1::SmtpCli1RequestDone(TObject*, TSmtpRequest RqType, uint16_t ErrorCode) {
  const std::string kind = std::to_string(static_cast<int>(RqType));
  const std::string code = std::to_string(ErrorCode);
  if (ErrorCode != 0) {
    Protocol("Prozess Nummer: " + kind + " : " + code);
    // What the server said, so the user sees why.
    if (!SmtpCli1->ErrorMessage().empty()) Protocol(SmtpCli1->ErrorMessage());
    for (const std::string& refused : SmtpCli1->RefusedRecipients()) Protocol(refused);
    Protocol("Fehler beim versenden! :-(");
    SmtpCli1->Quit();
    return;
  }
  ProgressBar1->StepIt();
  Application().ProcessMessages();
  Protocol("Prozess Nummer: " + kind + " Versandvorgang bisher ok, bitte warten.. : " + code);
  const bool login = SmtpCli1->AuthType() == smtpAuthLogin;
  switch (RqType) {
    case smtpConnect:
      return SmtpCli1->Helo();
    case smtpHelo:
      return login ? SmtpCli1->Ehlo() : SmtpCli1->MailFrom();
    case smtpEhlo:
      if (login) SmtpCli1->Auth();
      return;
    case smtpAuth:
      if (login) SmtpCli1->MailFrom();
      return;
    case smtpMailFrom:
      return SmtpCli1->RcptTo();
    case smtpRcptTo:
      for (const std::string& refused : SmtpCli1->RefusedRecipients()) Protocol(refused);
      return SmtpCli1->Data();
    case smtpData:
      sent_ = true;
      Protocol("");
      Protocol("Erfolgreich versendet! :-)");
      Protocol("");
      return SmtpCli1->Quit();
    case smtpQuit:
      sending_ = false;
      Protocol("Die Verbindung wurde geschlossen!");
      Protocol("");
      Protocol("Sie können das Protokoll schließen");
      ProgressBar1->SetPosition(0);
      if (OnSendEnded) OnSendEnded(this);
      return;
    default:
      return;
  }
}

}  // namespace mailorix
