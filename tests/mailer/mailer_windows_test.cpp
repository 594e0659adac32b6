// The mail sender's windows in-process: start arguments, accounts, the send
// flow against a real SMTP server.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include <QImage>
#include <QWidget>

#include "handoff/mail_folder_lock.h"
#include "mailer/accounts_file.h"
#include "mailer/mailer_forms.h"
#include "platform/core/app_path.h"
#include "platform/core/files.h"
#include "platform/forms/modal_answerer.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/pumped_wait.h"
#include "socket/winsock_binding.h"
#include "platform/messages/hidden_window.h"
#include "tests/peers/smtp_peers.h"
#include "tests/platform/forms/user_input.h"
#include "tests/socket/test_peer.h"
#include "tests/platform/forms/user_input.h"
#include "tests/support/temp_dir.h"

using namespace mailorix;

namespace {

// The mailer windows exist once per test binary, so every test drives the same Form1 to Form7.
// SetUp resets the fields that tests read and points the program's folder at a fresh temporary
// directory, where kto.dat and the gallery are written.
class MailSender : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApplication();
    // Once for the binary: the end-to-end test may have made them already.
    if (!Form1) CreateMailerWindows();
    SetAppPathOverride(dir.Folder());
    // Every modal request is recorded in asked and answered by the replaceable answer function, so
    // dialogs return at once and tests can check and steer them.
    SetModalAnswerer([this](const TModalRequest& request) {
      asked.push_back(request);
      TModalAnswer reply;
      reply.modal_result = answer(request);
      return reply;
    });
    Form1->Edit1->SetText("");
    Form1->Edit2->SetText("");
    // A non-empty subject is the default because Send stays off without one.
    Form1->Edit5->SetText("My gallery email");
    Form6->Memo1->Lines().Clear();
    // Form6 holds the send protocol; it is hidden here so that Visible checks only see what the
    // current test did.
    Form6->Hide();
    Form1->ProgressBar1->SetPosition(0);
  }
  void TearDown() override {
    // The answerer captures this fixture, so it is cleared before the fixture goes away.
    SetModalAnswerer(nullptr);
    SetAppPathOverride("");
  }
  // Calling FormCreate again with new ProgramArguments restarts the sender on the current folder,
  // so one test can start it several times.
  void Start(const std::vector<std::string>& arguments) {
    ProgramArguments = arguments;
    Form1->FormCreate(Form1);
  }
  void Gallery(const std::vector<std::string>& pictures) {
    // The body holds non-ASCII bytes, which the count test expects to see in the memo as "Grüße".
    std::string html = "<html><body>Gr\xfc\xdf" "e<table><tr>";
    for (const std::string& name : pictures) {
      // Each picture is a short text file whose content names it, so a received part can be
      // matched to its file.
      WriteFileBytes(dir.File(name), "picture " + name);
      html += "<td><img src=cid:" + name + "></td>\r\n";
    }
    WriteFileBytes(dir.File("index.html"), html + "</tr></table></body></html>\r\n");
  }
  bool ButtonEnabled() {
    // Fires one timer tick by hand, so Send's enabled state reflects the current fields before it
    // is read.
    Form1->Timer1Timer(Form1->Timer1);
    return Form1->Button2->Enabled();
  }
  std::string Protocol() const { return Form6->Memo1->Text(); }
  bool SendWith(int account, const std::string& recipient) {
    Form1->ComboBox1->SetItemIndex(account);
    Form1->Edit1->SetText(recipient);
    Form1->Button2Click(Form1->Button2);
    // Returns false only when Sending() is still true after 30 s. A send refused before connecting
    // never sets Sending(), so it also returns true.
    return PumpedWait([] { return !Form1->Sending(); }, 30000) == TWaitResult::wrDone;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    // Only message boxes are kept; forms asked for, such as Form7, are left out.
    for (const TModalRequest& r : asked)
      if (r.kind == TModalKind::mkMessageBox) texts.push_back(r.text);
    return texts;
  }

  testing_support::TempDir dir;
  std::vector<TModalRequest> asked;
  // By default every request is answered with mrOk; tests assign their own answer.
  std::function<int(const TModalRequest&)> answer = [](const TModalRequest&) { return mrOk; };
};

}  // namespace

TEST_F(MailSender, WithoutArgumentItOnlyManagesAccounts) {
  AppendAccountLine(ScrambleAccount({"Home", "h", "", "", "25", "a@x.test", "no"}));
  AppendAccountLine(ScrambleAccount({"Work", "w", "", "", "25", "b@x.test", "no"}));
  Gallery({"th_0.jpg"});
  Start({});
  EXPECT_EQ(Form1->ComboBox1->Items().Lines(), std::vector<std::string>({"Home", "Work"}));
  EXPECT_EQ(AccountList.size(), 2u);
  Form1->ComboBox1->SetItemIndex(1);
  Form1->Edit1->SetText("ben@y.test");
  // An account and a recipient are chosen, but with no count there is no body, so Send stays off
  // and no message is shown.
  EXPECT_FALSE(ButtonEnabled()) << "no body, nothing to send";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MailSender, StartWithACountListsThePictures) {
  AppendAccountLine(ScrambleAccount({"Home", "h", "", "", "25", "a@x.test", "no"}));
  Gallery({"th_0.jpg", "th_1.gif", "th_2.jpg"});
  Start({"3"});
  EXPECT_EQ(Form1->ListBox1->Items().Lines(),
            std::vector<std::string>({dir.File("th_0.jpg"), dir.File("th_1.gif"), dir.File("th_2.jpg")}));
  EXPECT_NE(Form1->Memo1->Text().find("Grüße"), std::string::npos);
  // The body and pictures are loaded, but Send needs an account, a recipient and a subject before
  // it turns on.
  EXPECT_FALSE(ButtonEnabled());
  Form1->ComboBox1->SetItemIndex(0);
  EXPECT_FALSE(ButtonEnabled()) << "no recipient";
  Form1->Edit1->SetText("ben@y.test");
  EXPECT_TRUE(ButtonEnabled());
  Form1->Edit5->SetText("");
  EXPECT_FALSE(ButtonEnabled()) << "no subject";

  // A missing GIF is listed all the same; Send names it and connects nowhere.
  DeleteFile(dir.File("th_1.gif"));
  // Started again after the delete: the list is built from the count, not from the files present.
  Start({"3"});
  EXPECT_EQ(Form1->ListBox1->Items()[1], dir.File("th_1.gif"));
  Form1->Edit5->SetText("Pictures");
  // The missing file is reported from Send before any connection, so Sending() never turns on, and
  // the protocol stays empty and hidden.
  EXPECT_TRUE(SendWith(0, "ben@y.test"));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(dir.File("th_1.gif")), std::string::npos) << Messages()[0];
  EXPECT_FALSE(Form6->Visible());
  EXPECT_TRUE(Protocol().empty());
}

// From its start on the sender has its folder, with a gallery or without,
// so no gallery builder writes into it, and builders can tell which sender.
TEST_F(MailSender, HoldsItsFolderFromItsStart) {
  Gallery({"th_0.jpg"});
  // No argument, a word and a valid count: the sender must hold the folder after each of them.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"x"}, std::vector<std::string>{"1"}}) {
    SCOPED_TRACE(arguments.empty() ? "no argument" : arguments[0]);
    Start(arguments);
    // The holder is this test process, because the sender runs in-process.
    const handoff::TFolderHolder holder = handoff::MailFolderHolder(dir.Folder());
    EXPECT_EQ(holder.kind, handoff::TFolderHolder::fhSender);
    EXPECT_EQ(holder.sender_process_id, static_cast<long>(getpid()));
    handoff::TMailFolderLock builder(dir.Folder());
    // A builder's lock on the same folder cannot hold it alone while the sender does.
    EXPECT_FALSE(builder.HoldAlone());
  }
}

// Send goes out only with the gallery read at the start: a folder changed
// since, or being written by a builder, is refused before any connection,
// so a body never leaves with another gallery's pictures.
TEST_F(MailSender, SendsOnlyTheGalleryItReadAtItsStart) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  smtp_peers::AiosmtpdServer server;
  ASSERT_NE(server.Port(), 0);
  AppendAccountLine(ScrambleAccount({"Open", "127.0.0.1", "", "", server.PortText(), "anna@x.test", "no"}));
  // The new body still refers to th_0.jpg, so only the changed content can reveal it.
  const auto another_body = [this] { WriteFileBytes(dir.File("index.html"), "<b>Another</b><img src=cid:th_0.jpg>"); };
  const auto another_picture = [this] { WriteFileBytes(dir.File("th_0.jpg"), "another picture"); };
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"another gallery of as many pictures", [&] { another_body(), another_picture(); }},
      {"new thumbnails under the body read", another_picture},
      {"another body over the thumbnails read", another_body},
      {"the body gone", [this] { DeleteFile(dir.File("index.html")); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    // The windows are shared, so the dialog record and protocol are cleared for each case.
    asked.clear();
    Form6->Memo1->Lines().Clear();
    Gallery({"th_0.jpg", "th_1.gif"});
    Start({"2"});
    // The change comes after Start has read the gallery, so the folder now differs from what was
    // read.
    c.change();
    EXPECT_TRUE(SendWith(0, "ben@y.test"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("has changed since the mail sender read it"), std::string::npos) << Messages()[0];
    EXPECT_TRUE(Protocol().empty()) << Protocol();
  }
  // After all four cases, not one message reached the server.
  EXPECT_TRUE(server.Message(0, 1000).empty()) << "a refused send reached the server";
}

// A builder that took the folder before the sender did: nothing goes out
// while it writes, the gallery does once it has let go of it unchanged.
TEST_F(MailSender, NothingGoesOutWhileABuilderWritesTheFolder) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  smtp_peers::AiosmtpdServer server;
  ASSERT_NE(server.Port(), 0);
  AppendAccountLine(ScrambleAccount({"Open", "127.0.0.1", "", "", server.PortText(), "anna@x.test", "no"}));
  Gallery({"th_0.jpg", "th_1.gif"});
  // The builder takes the folder before the sender starts, so the sender starts while a builder is
  // writing.
  auto builder = std::make_unique<handoff::TMailFolderLock>(dir.Folder());
  ASSERT_TRUE(builder->HoldAlone());
  Start({"2"});
  asked.clear();
  EXPECT_TRUE(SendWith(0, "ben@y.test"));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("has changed"), std::string::npos) << Messages()[0];
  EXPECT_TRUE(server.Message(0, 1000).empty()) << "a refused send reached the server";
  // Releasing the builder's lock leaves the gallery unchanged, so the same window now sends it.
  builder.reset();
  asked.clear();
  EXPECT_TRUE(SendWith(0, "ben@y.test"));
  EXPECT_TRUE(Messages().empty()) << Messages()[0];
  EXPECT_TRUE(Form1->Sent()) << Protocol();
  const smtp_peers::ParsedMail mail = smtp_peers::ParseMail(server.Message(0));
  // The body plus one part for each of the two pictures.
  ASSERT_EQ(mail.parts.size(), 3u);
  EXPECT_NE(mail.parts[0].content.find("Grüße"), std::string::npos);
  EXPECT_EQ(mail.parts[1].content, "picture th_0.jpg");
  // A fresh lock still cannot hold the folder alone, because the sender keeps it.
  EXPECT_EQ(handoff::TMailFolderLock(dir.Folder()).HoldAlone(), false) << "the sender keeps the folder after a send";
}

TEST_F(MailSender, BadStartsOpenForAccountsOnly) {
  const struct {
    std::vector<std::string> arguments;
    bool write_body;
    std::string named;
  } cases[] = {
      {{"x"}, true, "\"x\" is not a number"},
      {{"2"}, false, "index.html"},
      // A count no gallery has is refused like a word, before any name is listed.
      {{"10000"}, true, "\"10000\" is not a number"},
      {{"2000000000"}, true, "\"2000000000\" is not a number"},
  };
  for (const auto& c : cases) {
    asked.clear();
    if (c.write_body) Gallery({"th_0.jpg", "th_1.jpg"});
    else DeleteFile(dir.File("index.html"));
    Start(c.arguments);
    // Each bad start shows one message naming its cause and loads neither pictures nor body.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find(c.named), std::string::npos) << Messages()[0];
    EXPECT_EQ(Form1->ListBox1->Items().Count(), 0);
    EXPECT_TRUE(Form1->Memo1->Text().empty());
  }
}

TEST_F(MailSender, LargestPictureCountIsTaken) {
  Gallery({"th_0.jpg"});
  // 9999 is accepted; with 10000 refused in the previous test, the limit lies between the two.
  Start({"9999"});
  EXPECT_TRUE(Messages().empty());
  // All 9999 names are listed although only th_0.jpg exists, since the list follows the count, not
  // the folder.
  ASSERT_EQ(Form1->ListBox1->Items().Count(), 9999);
  EXPECT_EQ(Form1->ListBox1->Items()[9998], dir.File("th_9998.gif"));
}

TEST_F(MailSender, RecipientListFromToAndBcc) {
  const struct {
    std::string to, bcc;
    std::vector<std::string> recipients;
  } cases[] = {
      {"a@x.test; b@x.test", "", {"a@x.test", "b@x.test"}},
      {" ", "c@x.test", {"c@x.test"}},
      {"a@x.test;", "", {"a@x.test", ""}},
      {"a@x.test", "c@x.test ; d@x.test", {"a@x.test", "c@x.test", "d@x.test"}},
  };
  for (const auto& c : cases) {
    // Cc is emptied and BccText set directly, so only To and BCC feed the list. The To addresses
    // come first, then BCC. A blank To adds nothing, but an address followed by ';' leaves an
    // empty entry after it.
    Form1->SmtpCli1->SetHdrTo(c.to);
    Form1->SmtpCli1->SetHdrCc("");
    BccText = c.bcc;
    Form1->BuildRcptList();
    EXPECT_EQ(Form1->SmtpCli1->RcptName().Lines(), c.recipients) << c.to << " / " << c.bcc;
  }
}

TEST_F(MailSender, LoginWithoutPasswordAsksAndAbortSendsNothing) {
  // Login is "yes" with an empty password, so Send asks for a form instead of connecting straight
  // away.
  AppendAccountLine(ScrambleAccount({"Login", "127.0.0.1", "anna", "", "1", "a@x.test", "yes"}));
  Gallery({"th_0.jpg"});
  Start({"1"});
  // Forms are cancelled and message boxes confirmed, so the form asked for ends the send.
  answer = [](const TModalRequest& request) { return request.kind == TModalKind::mkForm ? mrCancel : mrOk; };
  EXPECT_TRUE(SendWith(0, "ben@y.test"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].form, Form7);
  // The form comes filled with the account's user name.
  EXPECT_EQ(Form7->Edit1->Text(), "anna");
  EXPECT_FALSE(Form6->Visible());
  // Cancelling leaves the client ready and the protocol window hidden: no session was started.
  EXPECT_EQ(Form1->SmtpCli1->State(), smtpReady);
}

TEST_F(MailSender, WrongPasswordShowsTheRefusalAndNoSuccess) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  smtp_peers::AiosmtpdServer server("anna", "right");
  ASSERT_NE(server.Port(), 0);
  AppendAccountLine(ScrambleAccount({"Mine", "127.0.0.1", "anna", "wrong", server.PortText(), "anna@x.test", "yes"}));
  Gallery({"th_0.jpg"});
  Start({"1"});
  ASSERT_TRUE(SendWith(0, "ben@y.test"));
  const std::string protocol = Protocol();
  // The 535 refusal is logged both with its step number and in full, followed by the failure and
  // closing lines.
  EXPECT_NE(protocol.find("Prozess Nummer: 11 : 535"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("535 5.7.8 Authentication credentials invalid"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Fehler beim versenden! :-("), std::string::npos);
  EXPECT_EQ(protocol.find("Erfolgreich"), std::string::npos);
  EXPECT_NE(protocol.find("Die Verbindung wurde geschlossen!"), std::string::npos);
  // The protocol must not echo the wrong password anywhere.
  EXPECT_EQ(protocol.find("wrong"), std::string::npos) << "the password is never shown";
  EXPECT_FALSE(Form1->Sent());
  // The progress bar is reset after a failed send.
  EXPECT_EQ(Form1->ProgressBar1->Position(), 0);
}

TEST_F(MailSender, SendWithoutLoginReachesTheServer) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  smtp_peers::AiosmtpdServer server;
  ASSERT_NE(server.Port(), 0);
  AppendAccountLine(ScrambleAccount({"Open", "127.0.0.1", "", "", server.PortText(), "anna@x.test", "no"}));
  Gallery({"th_0.jpg", "th_1.gif"});
  Start({"2"});
  // Edit2 is the BCC field; the server refuses this address with 550.
  Form1->Edit2->SetText("refused@y.test");
  Form1->Edit5->SetText("Grüße aus Köln");
  ASSERT_TRUE(SendWith(0, "ben@y.test"));
  const std::string protocol = Protocol();
  EXPECT_NE(protocol.find("Erfolgreich versendet! :-)"), std::string::npos) << protocol;
  // A refused BCC recipient is logged, but the send still succeeds for the accepted one.
  EXPECT_NE(protocol.find("refused@y.test: 550 No such user here"), std::string::npos) << protocol;
  EXPECT_TRUE(Form1->Sent());
  // The first entry is the login name (empty, as this account has none), then the sender, then
  // only the accepted recipient.
  EXPECT_EQ(server.Envelope(0), std::vector<std::string>({"", "anna@x.test", "ben@y.test"}));
  const smtp_peers::ParsedMail mail = smtp_peers::ParseMail(server.Message(0));
  EXPECT_EQ(mail.subject, "Grüße aus Köln");
  ASSERT_EQ(mail.parts.size(), 3u);
  EXPECT_NE(mail.parts[0].content.find("Grüße"), std::string::npos);
  // The picture parts follow the body in the order of the list, so th_1.gif is the third part.
  EXPECT_EQ(mail.parts[2].content, "picture th_1.gif");
}

TEST_F(MailSender, OneSendAtATimeAndClosingEndsItCleanly) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  // A server that greets and then says nothing more.
  smtp_peers::ScriptPeer peer(smtp_peers::Script({smtp_peers::Send("220 hi"), smtp_peers::Read(), smtp_peers::Hold()}));
  ASSERT_NE(peer.Port(), 0);
  AppendAccountLine(ScrambleAccount({"Slow", "127.0.0.1", "", "", peer.PortText(), "anna@x.test", "no"}));
  Gallery({"th_0.jpg"});
  Start({"1"});
  Form1->ComboBox1->SetItemIndex(0);
  Form1->Edit1->SetText("ben@y.test");
  Form1->Button2Click(Form1->Button2);
  ASSERT_TRUE(Form1->Sending());
  EXPECT_FALSE(ButtonEnabled());
  // Progress reaching 1 shows the session has got past the greeting before Send is pressed again.
  ASSERT_EQ(PumpedWait([] { return Form1->ProgressBar1->Position() == 1; }, 10000), TWaitResult::wrDone);
  // A second press while sending shows no dialog and starts no session.
  Form1->Button2Click(Form1->Button2);  // pressed again: nothing new starts
  EXPECT_TRUE(asked.empty());

  // Passed by reference, since FormClose takes the close action as an in/out argument.
  TCloseAction action = caHide;
  Form1->FormClose(Form1, action);
  // Closing the window ends the running send; it is logged as a failure and the client returns to
  // ready.
  ASSERT_EQ(PumpedWait([] { return !Form1->Sending(); }, 10000), TWaitResult::wrDone);
  EXPECT_EQ(Form1->SmtpCli1->State(), smtpReady);
  EXPECT_NE(Protocol().find("Fehler beim versenden! :-("), std::string::npos) << Protocol();
  EXPECT_NE(Protocol().find("Die Verbindung wurde geschlossen!"), std::string::npos);
  // The peer received only the HELO line, with this machine's name, before the close.
  EXPECT_EQ(peer.Log(), "HELO " + LocalMachineName() + "\r\n");
}

// A hurried triple click on Send: Send is off from the first click, and the
// clicks that follow it start nothing, also when they come once no send is
// running (a send to a near server ends before a second click); the server
// gets one message.
TEST_F(MailSender, ATripleClickOnSendSendsOnce) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  smtp_peers::AiosmtpdServer server;
  ASSERT_NE(server.Port(), 0);
  AppendAccountLine(ScrambleAccount({"Open", "127.0.0.1", "", "", server.PortText(), "anna@x.test", "no"}));
  Gallery({"th_0.jpg"});
  Start({"1"});
  Form1->ComboBox1->SetItemIndex(0);
  Form1->Edit1->SetText("ben@y.test");
  ASSERT_TRUE(ButtonEnabled());
  Form1->Show();
  std::vector<bool> enabled_at_click;
  int clicks_to_come = 2;
  // Declared before the lambda so the handler can capture it by reference and post to itself.
  HWND mouse = 0;
  mouse = AllocateHiddenWindow([&](TMessage&) {
    // While a send runs, the handler posts itself again, so each later click lands after the send
    // has ended; that is the harder case.
    if (Form1->Sending()) return (void)PostMessage(mouse, WM_USER, 0, 0);
    enabled_at_click.push_back(Form1->Button2->Enabled());
    UserClick(*Form1->Button2);
    // Posts again until both later clicks have been made.
    if (--clicks_to_come > 0) PostMessage(mouse, WM_USER, 0, 0);
  });
  PostMessage(mouse, WM_USER, 0, 0);  // the next clicks, on their way
  // This first click starts the send; the posted message is handled while PumpedWait runs.
  UserClick(*Form1->Button2);
  ASSERT_EQ(PumpedWait([&clicks_to_come] { return clicks_to_come == 0 && !Form1->Sending(); }, 30000),
            TWaitResult::wrDone);
  ReleaseHiddenWindow(mouse);
  Form1->Hide();
  // Both later clicks found Send off, even though no send was running by then.
  EXPECT_EQ(enabled_at_click, std::vector<bool>({false, false}));
  EXPECT_TRUE(Form1->Sent()) << Protocol();
  EXPECT_FALSE(server.Message(0).empty());
  EXPECT_TRUE(server.Message(1, 1000).empty()) << "a second message went out";
  // Send comes back after the timer tick that ButtonEnabled runs.
  EXPECT_TRUE(ButtonEnabled()) << "Send is back once the send has ended";
}

TEST_F(MailSender, AccountsAreAddedAndEdited) {
  // New: the first one creates kto.dat.
  Start({});
  // Neu1 opens Form2 to add an account; with no kto.dat yet, saving it creates the file.
  Form1->Neu1Click(Form1->Neu1);
  EXPECT_TRUE(Form2->Visible());
  const std::vector<std::pair<TEdit*, std::string>> fields = {{Form2->Edit1, "A"}, {Form2->Edit2, "h"},
                                                              {Form2->Edit3, "u"}, {Form2->Edit4, "p"},
                                                              {Form2->Edit5, "25"}, {Form2->Edit6, "x"}};
  for (const auto& [edit, text] : fields) edit->SetText(text);
  Form2->RadioButton1->SetChecked(true);
  // Choosing the login radio button enables the user edit, and the account is saved with "yes".
  EXPECT_TRUE(Form2->Edit3->Enabled());
  Form2->Button2Click(Form2->Button2);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(Messages(), std::vector<std::string>({"Account be added"}));
  ASSERT_EQ(ReadAccountLines().size(), 1u);
  EXPECT_EQ(UnscrambleAccount(ReadAccountLines()[0]), (TAccount{"A", "h", "u", "p", "25", "x", "yes"}));
  EXPECT_EQ(Form1->ComboBox1->Items().Lines(), std::vector<std::string>({"A"}));

  // Form2 keeps the fields it showed after saving, so changing the name and login choice is enough
  // for a second account.
  Form2->Edit1->SetText("B");
  Form2->RadioButton2->SetChecked(true);
  // Choosing no login disables the user edit.
  EXPECT_FALSE(Form2->Edit3->Enabled());
  Form2->Button2Click(Form2->Button2);
  ASSERT_EQ(ReadAccountLines().size(), 2u);

  // Edit: a "no" account after a "yes" one shows "no" with the login edits off.
  Form1->Bearbeiten1Click(Form1->Bearbeiten1);
  ASSERT_TRUE(Form4->Visible());
  // Form4 picks an account by index, and its Button1 loads that account into Form2 for editing.
  Form4->ComboBox1->SetItemIndex(0);
  Form4->Button1Click(Form4->Button1);
  EXPECT_TRUE(Form2->RadioButton1->Checked());
  Form4->ComboBox1->SetItemIndex(1);
  Form4->Button1Click(Form4->Button1);
  EXPECT_EQ(Form2->Edit1->Text(), "B");
  EXPECT_TRUE(Form2->RadioButton2->Checked());
  // The "no" account loads with its login edits off, even though it follows a "yes" one.
  EXPECT_FALSE(Form2->Edit4->Enabled());
  Form2->Edit2->SetText("changed.test");
  asked.clear();
  Form2->Button2Click(Form2->Button2);
  // Saving an edit shows no message and rewrites only the edited line; the first account keeps its
  // name.
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(UnscrambleAccount(ReadAccountLines()[1]).host, "changed.test");
  EXPECT_EQ(UnscrambleAccount(ReadAccountLines()[0]).name, "A");

  // A record the file cannot hold is refused with a message; nothing changes.
  const std::string before = ReadFileBytes(AccountsFilePath());
  // A '~' in a field cannot be stored, so saving is refused and kto.dat keeps its bytes.
  Form2->Edit1->SetText("A~B");
  Form2->Button2Click(Form2->Button2);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(ReadFileBytes(AccountsFilePath()), before);
  Form2->Hide();
}

// Escape closes the account editor without saving and Enter saves; Return
// on a focused Send sends as a click does.
TEST_F(MailSender, TheKeyboardWorksTheAccountEditorAndSend) {
  Gallery({"th_0.jpg"});
  Start({"1"});
  // Opens the editor, fills the required fields and focuses an edit, so the keys reach the form
  // through a focused control.
  const auto fill = [] {
    Form1->Neu1Click(Form1->Neu1);
    for (auto [edit, text] : {std::pair{Form2->Edit1, "A"}, {Form2->Edit2, "h"}, {Form2->Edit6, "x"}})
      edit->SetText(text);
    Form2->Edit6->SetFocus();
  };
  fill();
  UserKeyIn(*Form2, Qt::Key_Escape);
  EXPECT_FALSE(Form2->Visible());
  // Escape closed the editor without creating kto.dat.
  EXPECT_FALSE(FileExists(AccountsFilePath()));
  fill();
  UserKeyIn(*Form2, Qt::Key_Return);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(Messages(), std::vector<std::string>({"Account be added"}));
  ASSERT_EQ(ReadAccountLines().size(), 1u);

  asked.clear();
  Form1->ComboBox1->SetItemIndex(0);
  // ";" turns Send on but yields no recipient, so Return shows the same message a click would.
  Form1->Edit1->SetText(";");  // names no recipient
  ASSERT_TRUE(ButtonEnabled());
  Form1->Button2->SetFocus();
  UserKeyIn(*Form1, Qt::Key_Return);
  EXPECT_EQ(Messages(), std::vector<std::string>({"Please enter the e-mail address of a recipient."}));
  Form1->Hide();
}

TEST_F(MailSender, EditWithoutAccountsFileOpensNothing) {
  Start({});
  // Hidden first, so a chooser left open by an earlier test cannot pass for one opened here.
  Form4->Hide();
  Form1->Bearbeiten1Click(Form1->Bearbeiten1);
  // Without kto.dat, Edit does not open the account chooser.
  EXPECT_FALSE(Form4->Visible());
}

TEST_F(MailSender, WindowsRenderTheirControls) {
  AppendAccountLine(ScrambleAccount({"Home", "h", "", "", "25", "a@x.test", "no"}));
  Gallery({"th_0.jpg"});
  Start({"1"});
  Form6->Memo1->Lines().Add("Versand Info: ->");
  const char* keep = std::getenv("MAILER_PNG_DIR");  // for looking at them
  // Each window's grabbed image must be larger than 200 by 100 pixels. When MAILER_PNG_DIR is set,
  // the images are saved there under each form's name.
  for (TForm* form : std::initializer_list<TForm*>{Form1, Form2, Form4, Form6, Form7}) {
    const QImage image = form->Widget()->grab().toImage();
    EXPECT_GT(image.width(), 200) << form->Caption();
    EXPECT_GT(image.height(), 100) << form->Caption();
    if (keep) image.save(QString::fromStdString(std::string(keep) + "/" + form->Name() + ".png"));
  }
}

namespace {

// Builds count addresses, each followed by "; ". Seventy of them make a To field too long for a
// header line, while three fit.
std::string Addresses(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "person" + std::to_string(i) + "@example.test; ";
  return text;
}

}  // namespace

TEST_F(MailSender, FieldFaultsAreRefusedBeforeConnecting) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  smtp_peers::AiosmtpdServer server;
  ASSERT_NE(server.Port(), 0);
  AppendAccountLine(ScrambleAccount({"Open", "127.0.0.1", "", "", server.PortText(), "anna@x.test", "no"}));
  AppendAccountLine(
      ScrambleAccount({"Long", "127.0.0.1", "", "", server.PortText(), std::string(1000, 'a') + "@x.test", "no"}));
  Gallery({"th_0.jpg"});
  Start({"1"});
  int state_changes = 0;
  // Counts every state change of the SMTP client, to prove that no case ever began a connection.
  Form1->SmtpCli1->OnStateChange = [&state_changes](TObject*) { ++state_changes; };
  const struct {
    int account;
    std::string to, bcc, subject, told;
  } cases[] = {
      {0, Addresses(70), "", "Pictures", "the To field is too long for a header line"},
      {0, "ben@y.test", "", std::string(1000, 's'), "the subject is too long for a header line"},
      {0, "ben@y.test\nRCPT TO:<x@y.test>", "", "Pictures", "the To or BCC field must not hold a line break"},
      {0, "ben@y.test", "c@y.test\r\nx", "Pictures", "the To or BCC field must not hold a line break"},
      {1, "ben@y.test", "", "Pictures", "the account's e-mail address is too long for an SMTP command line"},
      {0, "ben@y.test", std::string(600, 'c') + "@y.test", "Pictures",
       "the To or BCC field is too long for an SMTP command line"},
      {0, " ; ", "", "Pictures", "Please enter the e-mail address of a recipient."},
  };
  for (const auto& c : cases) {
    asked.clear();
    Form1->Edit2->SetText(c.bcc);
    Form1->Edit5->SetText(c.subject);
    Form1->ComboBox1->SetItemIndex(c.account);
    Form1->Edit1->SetText(c.to);
    // The window's enable check lets every case through; each fault is only found when Send is
    // clicked.
    ASSERT_TRUE(ButtonEnabled()) << c.told;
    Form1->Button2Click(Form1->Button2);
    ASSERT_EQ(Messages().size(), 1u) << c.told;
    EXPECT_NE(Messages()[0].find(c.told), std::string::npos) << Messages()[0];
    EXPECT_FALSE(Form1->Sending());
    // After each refusal Send stays enabled and the protocol stays empty and hidden.
    EXPECT_TRUE(Form1->Button2->Enabled()) << c.told;
    EXPECT_FALSE(Form6->Visible());
    EXPECT_TRUE(Protocol().empty()) << Protocol();
  }
  EXPECT_EQ(state_changes, 0) << "no connection was tried";

  // The same window sends at once when the fields are right, and the server
  // saw nothing before.
  Form1->Edit2->SetText("");
  Form1->Edit5->SetText("Pictures");
  // The same window then sends to three addresses; the envelope shows the first session the server
  // saw.
  ASSERT_TRUE(SendWith(0, Addresses(3)));
  EXPECT_TRUE(Form1->Sent()) << Protocol();
  EXPECT_EQ(server.Envelope(0),
            std::vector<std::string>({"", "anna@x.test", "person0@example.test", "person1@example.test",
                                      "person2@example.test"}));
  Form1->SmtpCli1->OnStateChange = nullptr;
}

TEST_F(MailSender, SendIsEnabledAgainOnEveryWayOut) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  using namespace smtp_peers;
  enum TWay { kAccepted, kScripted, kFaultAfterRcptTo };
  // Scripts a server up to its 354 reply to DATA: greeting, HELO, MAIL FROM, RCPT TO, then DATA.
  const std::vector<std::string> up_to_data = {Send("220 peer.test"), Read(), Send("250 peer.test"), Read(),
                                               Send("250 sender ok"),  Read(), Send("250 recipient ok"), Read(),
                                               Send("354 go ahead")};
  // Puts that common opening in front of each case's own steps.
  auto then = [&up_to_data](std::vector<std::string> steps) {
    steps.insert(steps.begin(), up_to_data.begin(), up_to_data.end());
    return steps;
  };
  const struct {
    TWay way;
    std::vector<std::string> script;  // the scripted peer's, for kScripted
    std::string logged;
    // Unset fields default to a failed send, a 120 timeout and a small picture.
    bool sent = false;
    int timeout = 120;
    size_t picture_bytes = 0;  // 0: a small one
  } cases[] = {
      {kAccepted, {}, "Erfolgreich versendet! :-)", true},
      // The server took the mail: a goodbye that never comes or goes wrong
      // neither holds Send for the whole time-out nor makes the send fail.
      {kScripted, then({ReadData(), Send("250 queued"), Read(), Hold()}), "Erfolgreich versendet! :-)", true},
      {kScripted, then({ReadData(), Send("250 queued"), Read(), Send("xyz"), Hold()}),
       "500 Reply without a reply code: xyz", true},
      // A lost connection and a refusal during the body are named.
      {kScripted, then({ReadData(), Close()}), "500 Connection lost: the server closed it"},
      {kScripted, then({Read(5), Send("552 5.3.4 Message size exceeds fixed limit"), Close()}),
       "552 5.3.4 Message size exceeds fixed limit", false, 120, 16 << 20},
      {kScripted, {Send("554 no service"), Close()}, "Fehler beim versenden! :-("},
      // A fault the client finds only once the session runs (the To field
      // changed behind the window's check) ends the session all the same.
      {kFaultAfterRcptTo, {}, "HdrTo is too long for a header line"},
      // A line without a reply code is no acceptance of the message.
      {kScripted, then({ReadData(), Send("xyz what"), Hold()}), "500 Reply without a reply code: xyz what"},
      {kScripted, {Send("220 peer.test"), Read(), Flood("250-flooding")}, "500 Reply longer than 100 lines"},
      // The reply to the message trickles in for longer than the time-out.
      {kScripted, then({ReadData(), Drip("250 queued", 0.4), Hold()}), "500 Connection timed out", false, 2},
  };
  for (const auto& c : cases) {
    AiosmtpdServer server;
    // A scripted peer exists in every case; when it is not the target, it only closes.
    ScriptPeer scripted(Script(c.way == kScripted ? c.script : std::vector<std::string>{Close()}));
    const std::string port = c.way == kScripted ? scripted.PortText() : server.PortText();
    DeleteFile(AccountsFilePath());
    AppendAccountLine(ScrambleAccount({"Open", "127.0.0.1", "", "", port, "anna@x.test", "no"}));
    Gallery({"th_0.jpg"});
    // This case replaces the picture with 16 MiB of data, so the peer's 552 size refusal comes
    // during the body.
    if (c.picture_bytes > 0) WriteFileBytes(dir.File("th_0.jpg"), std::string(c.picture_bytes, 'p'));
    Start({"1"});
    // For the fault case, once RCPT TO goes out, the To header is set to a too-long value, so the
    // fault only appears mid-session.
    Form1->SmtpCli1->OnCommand = [&c](TObject*, const std::string& line) {
      if (c.way == kFaultAfterRcptTo && line.rfind("RCPT TO:", 0) == 0) Form1->SmtpCli1->SetHdrTo(Addresses(70));
    };
    Form1->ComboBox1->SetItemIndex(0);
    Form1->Edit1->SetText("ben@y.test");
    ASSERT_TRUE(ButtonEnabled());
    // The per-case timeout is restored at once, so later cases and tests run with 120.
    Form1->SmtpCli1->SetTimeout(c.timeout);
    ASSERT_TRUE(SendWith(0, "ben@y.test")) << c.logged;
    Form1->SmtpCli1->SetTimeout(120);
    Form1->SmtpCli1->OnCommand = nullptr;
    // Every way out ends in the protocol rather than a dialog, and leaves Send enabled, the client
    // ready and the progress bar at 0.
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
    EXPECT_TRUE(Form1->Button2->Enabled()) << c.logged;
    EXPECT_EQ(Form1->SmtpCli1->State(), smtpReady);
    EXPECT_EQ(Form1->Sent(), c.sent);
    EXPECT_EQ(Form1->ProgressBar1->Position(), 0);
    const std::string protocol = Protocol();
    EXPECT_NE(protocol.find(c.logged), std::string::npos) << protocol;
    EXPECT_NE(protocol.find("Die Verbindung wurde geschlossen!"), std::string::npos) << protocol;
    // Exactly one of the success or failure lines appears, and which one matches the case's sent
    // flag.
    EXPECT_EQ(protocol.find("Erfolgreich versendet!") != std::string::npos, c.sent) << protocol;
    EXPECT_EQ(protocol.find("Fehler beim versenden") != std::string::npos, !c.sent) << protocol;
    if (c.way == kFaultAfterRcptTo) {
      // The fault found after RCPT TO kept the message from going out.
      EXPECT_TRUE(server.Message(0, 500).empty()) << "no message went out";
    }
  }
}

// Nothing went out: after the failure line no step is logged as fine, the
// closing of the session included.
TEST_F(MailSender, AFailedSendIsNeverLoggedAsGoingWell) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  smtp_peers::ScriptPeer refusing(smtp_peers::Script({smtp_peers::Send("554 no service"), smtp_peers::Close()}));
  // The refusing server's port plus 65536 would reach it if cut to 16 bits.
  const std::string wrapped = std::to_string(refusing.Port() + 65536);
  // Expected for both the plain and the bracketed IPv6 host.
  const std::string ipv6 = "500 IPv6 addresses are not supported (Winsock error #10047)";
  const struct {
    const char* way;
    std::string host, port, logged;
  } cases[] = {
      {"connection refused", "127.0.0.1", std::to_string(socket_test::ClosedPort()), "Connection refused"},
      {"port past the last", "127.0.0.1", wrapped, "Cannot convert port '" + wrapped + "'"},
      {"IPv6 address", "::1", "25", ipv6},
      {"IPv6 address in brackets", "[::1]", "25", ipv6},
      {"greeting refused", "127.0.0.1", refusing.PortText(), "554 no service"},
  };
  for (const auto& c : cases) {
    DeleteFile(AccountsFilePath());
    AppendAccountLine(ScrambleAccount({"Open", c.host, "", "", c.port, "anna@x.test", "no"}));
    Gallery({"th_0.jpg"});
    Start({"1"});
    ASSERT_TRUE(SendWith(0, "ben@y.test")) << c.way;
    const std::string protocol = Protocol();
    const size_t failure = protocol.find("Fehler beim versenden! :-(");
    ASSERT_NE(failure, std::string::npos) << c.way << "\n" << protocol;
    EXPECT_NE(protocol.find(c.logged), std::string::npos) << protocol;
    // No step anywhere in the protocol may be logged as fine.
    EXPECT_EQ(protocol.find("bisher ok"), std::string::npos) << c.way << "\n" << protocol;
    // The search starts at the failure line, so the closing line must come after it.
    EXPECT_NE(protocol.find("Die Verbindung wurde geschlossen!", failure), std::string::npos) << protocol;
    EXPECT_FALSE(Form1->Sent());
    EXPECT_TRUE(ButtonEnabled()) << c.way;
    EXPECT_EQ(Form1->ProgressBar1->Position(), 0);
  }
}

TEST_F(MailSender, SavingAnEditWithNoAccountChosenKeepsTheEditorOpen) {
  AppendAccountLine(ScrambleAccount({"Home", "h", "", "", "25", "a@x.test", "no"}));
  Start({});
  const std::string before = ReadFileBytes(AccountsFilePath());
  Form1->Bearbeiten1Click(Form1->Bearbeiten1);
  ASSERT_TRUE(Form4->Visible());
  // With no account chosen, Button1 still opens the editor, now in edit mode with nothing to edit.
  Form4->ComboBox1->SetItemIndex(-1);
  Form4->Button1Click(Form4->Button1);
  ASSERT_TRUE(Form2->Visible());
  Form2->Edit1->SetText("Typed");
  Form2->Edit2->SetText("typed.test");
  Form2->Button2Click(Form2->Button2);
  ASSERT_EQ(Messages().size(), 1u);
  // Saving is refused with a message; the editor stays open with what was typed and kto.dat is
  // unchanged.
  EXPECT_NE(Messages()[0].find("No account is chosen"), std::string::npos) << Messages()[0];
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->Edit1->Text(), "Typed");
  EXPECT_EQ(ReadFileBytes(AccountsFilePath()), before);

  // What was typed can still become a new account.
  Form1->Neu1Click(Form1->Neu1);
  Form2->Button2Click(Form2->Button2);
  EXPECT_FALSE(Form2->Visible());
  ASSERT_EQ(ReadAccountLines().size(), 2u);
  EXPECT_EQ(UnscrambleAccount(ReadAccountLines()[1]).host, "typed.test");
}
