#include "handoff/handed_gallery.h"
#include "mailer/accounts_file.h"
#include "mailer/mailer_forms.h"
#include "platform/core/app_path.h"
#include "platform/core/ascii_text.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/text_encoding.h"
#include "platform/forms/form_placement.h"
#include "platform/forms/message_box.h"
#include "platform/messages/application.h"
#include "smtp/smtp_text.h"

namespace mailorix {

void TForm1::Protocol(const std::string& line) { Form6->Memo1->Lines().Add(line); }

namespace {

// Where the user typed what a client property holds, so a refusal names
// the field to correct.
struct TFieldOrigin {
  const char* property;
  const char* field;
  const char* advice;
};
constexpr TFieldOrigin kFieldOrigins[] = {
    {"HdrTo", "the To field", "Please send to fewer recipients at a time, or put some of them under BCC."},
    {"RcptName", "the To or BCC field", "Please correct it."},
    {"HdrSubject", "the subject", "Please shorten it."},
    {"FromName", "the account's e-mail address", "Please correct it under Accounts > Edit."},
    {"HdrFrom", "the account's e-mail address", "Please correct it under Accounts > Edit."},
};

std::string RefusalText(const std::string& fault) {
  for (const TFieldOrigin& origin : kFieldOrigins) {
    const std::string property = origin.property;
    if (fault.rfind(property + " ", 0) == 0)
      return "The mail was not sent: " + std::string(origin.field) + fault.substr(property.size()) + ".\n\n" +
             origin.advice;
  }
  return "The mail was not sent: " + fault + ".";
}

}  // namespace

bool TForm1::ThumbnailsPresent() {
  std::string missing;
  for (const std::string& path : ListBox1->Items().Lines())
    if (!FileExists(path)) missing += "\n" + path;
  if (missing.empty()) return true;
  ShowMessage("These pictures of the gallery are missing:" + missing);
  return false;
}

bool TForm1::GalleryUnchanged() {
  // Held through the send: the client reads the thumbnails as it sends them.
  if (folder_lock_->Share() && gallery_) {
    try {
      if (handoff::ReadHandedGallery(AppPath(), static_cast<int>(gallery_->thumbnails.size())) == *gallery_)
        return true;
    } catch (const EInOutError&) {
      // The body is gone: the folder holds another gallery or none.
    }
  }
  ShowMessage("The e-mail gallery in\n" + AppPath() +
              "\nhas changed since the mail sender read it: its text and pictures may no longer belong "
              "together. The mail was not sent.\n\nPlease close the mail sender and make the e-mail gallery again.");
  return false;
}

void TForm1::StartSend() {
  const int index = ComboBox1->ItemIndex();
  if (index < 0 || index >= static_cast<int>(AccountList.size())) return;
  if (!ThumbnailsPresent() || !GalleryUnchanged()) return;
  const TAccount account = UnscrambleAccount(AccountList[static_cast<size_t>(index)]);
  SmtpCli1->SetContentType(smtpHTML);
  SmtpCli1->SetHost(account.host);
  SmtpCli1->SetUsername(account.user);
  SmtpCli1->SetPassword(account.password);
  SmtpCli1->SetPort(account.port);
  SmtpCli1->SetFromName(account.address);
  SmtpCli1->SetHdrFrom(account.address);
  SmtpCli1->SetHdrTo(Edit1->Text());
  // The greeting names this host; a subject with blanks is no host name.
  SmtpCli1->SetSignOn("");
  SmtpCli1->SetHdrSubject(EncodedHeaderText(Edit5->Text()));
  SmtpCli1->SetHdrCc("");
  BccText = Edit2->Text();
  BuildRcptList();
  // Every field is checked before the server is bothered, and before the
  // login is asked for.
  if (!FieldsFit()) return;
  SmtpCli1->SetAuthType(account.login == "yes" ? smtpAuthLogin : smtpAuthNone);
  if (account.login == "yes" && (account.user.empty() || account.password.empty())) {
    Form7->Edit1->SetText(account.user);
    Form7->Edit2->SetText(account.password);
    if (Form7->ShowModal() != mrOk) return;
    SmtpCli1->SetUsername(Form7->Edit1->Text());
    SmtpCli1->SetPassword(Form7->Edit2->Text());
  }
  SmtpCli1->EmailFiles().Assign(ListBox1->Items());
  // The body goes out in the charset it declares.
  TStringList body;
  for (const std::string& line : Memo1->Lines().Lines()) body.Add(Utf8ToHtmlLatin1(line));
  SmtpCli1->SetMailMessage(body);
  ProgressBar1->SetPosition(0);
  Form6->Memo1->Lines().Clear();
  for (const std::string* line : {&account.name, &account.host, &account.user, &account.port, &account.address})
    Protocol(*line);
  Protocol("Versand Info: ->");
  sending_ = true;
  sent_ = false;
  Button2->SetEnabled(false);
  if (!Form6->Visible()) KeepClearOfMenus(*Form6, *this);
  Form6->Show();
  try {
    SmtpCli1->Connect();
  } catch (const Exception& e) {
    FailSend(e.Message());
  }
}

bool TForm1::FieldsFit() {
  bool recipient = false;
  for (const std::string& line : SmtpCli1->RcptName().Lines()) recipient = recipient || !line.empty();
  if (!recipient) {
    ShowMessage("Please enter the e-mail address of a recipient.");
    return false;
  }
  try {
    SmtpCli1->CheckMail();
  } catch (const SmtpException& e) {
    ShowMessage(RefusalText(e.Message()));
    return false;
  }
  return true;
}

void TForm1::BuildRcptList() {
  TStringList list;
  std::string t;
  if (!Trim(SmtpCli1->HdrTo()).empty()) t = Trim(SmtpCli1->HdrTo());
  if (!Trim(SmtpCli1->HdrCc()).empty()) t += ";" + Trim(SmtpCli1->HdrCc());
  if (!Trim(BccText).empty()) t += ";" + Trim(BccText);
  if (!t.empty() && t[0] == ';') t = Trim(t.substr(1));
  for (size_t at; (at = t.find(';')) != std::string::npos; t.erase(0, at + 1)) list.Add(Trim(t.substr(0, at)));
  list.Add(Trim(t));
  SmtpCli1->SetRcptName(list);
}

void TForm1::SmtpCli1RequestDone(TObject*, TSmtpRequest RqType, uint16_t ErrorCode) {
  if (!sending_) return;  // what an aborted session still reports
  const std::string kind = std::to_string(static_cast<int>(RqType));
  const std::string code = std::to_string(ErrorCode);
  if (ErrorCode != 0) {
    Protocol("Prozess Nummer: " + kind + " : " + code);
    // What the server said, so the user sees why: the session's first
    // failure, and this request's own reason when it is another.
    const std::string& first = SmtpCli1->ErrorMessage();
    if (!first.empty()) Protocol(first);
    if (!SmtpCli1->LastResponse().empty() && SmtpCli1->LastResponse() != first) Protocol(SmtpCli1->LastResponse());
    // The server has the mail: a goodbye gone wrong does not undo that.
    if (RqType == smtpQuit && sent_) return EndSend();
    for (const std::string& refused : SmtpCli1->RefusedRecipients()) Protocol(refused);
    return FailSend("");
  }
  // The goodbye after a failure ends the send; nothing of it went well.
  if (RqType == smtpQuit && !sent_) return EndSend();
  ProgressBar1->StepIt();
  Application().ProcessMessages();
  Protocol("Prozess Nummer: " + kind + " Versandvorgang bisher ok, bitte warten.. : " + code);
  if (RqType == smtpQuit) return EndSend();
  try {
    NextRequest(RqType);
  } catch (const Exception& e) {
    FailSend(e.Message());
  }
}

void TForm1::NextRequest(TSmtpRequest Ended) {
  const bool login = SmtpCli1->AuthType() == smtpAuthLogin;
  switch (Ended) {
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
    default:
      return;
  }
}

void TForm1::FailSend(const std::string& reason) {
  if (!reason.empty()) Protocol(reason);
  Protocol("Fehler beim versenden! :-(");
  try {
    SmtpCli1->Quit();  // its end ends the send
  } catch (const Exception& e) {
    // The client cannot even say goodbye: drop the session.
    Protocol(e.Message());
    SmtpCli1->Abort();
    EndSend();
  }
}

void TForm1::EndSend() {
  sending_ = false;
  Protocol("Die Verbindung wurde geschlossen!");
  Protocol("");
  Protocol("Sie können das Protokoll schließen");
  ProgressBar1->SetPosition(0);
  Timer1Timer(Timer1);
  if (OnSendEnded) OnSendEnded(this);
}

}  // namespace mailorix
