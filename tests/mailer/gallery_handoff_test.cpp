// The whole e-mail path through the real programs: the gallery builder's
// e-mail run writes OutMail and asks to start the mail sender with the
// count; the mail sender, started so from its folder with a hand that
// presses Send, sends the gallery to aiosmtpd with AUTH LOGIN.

#include <gtest/gtest.h>

#include <filesystem>

#include "gallery/windows/main_window.h"
#include "mailer/accounts_file.h"
#include "platform/core/files.h"
#include "platform/core/text_encoding.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/peers/smtp_peers.h"
#include "tests/support/tools.h"

namespace {

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

class GalleryToMailSender : public GalleryWindows {
 protected:
  std::string Mail(const std::string& name) const { return dir.Folder() + "OutMail/" + name; }
};

}  // namespace

TEST_F(GalleryToMailSender, EmailGalleryArrivesWithEveryThumbnailInline) {
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
  smtp_peers::AiosmtpdServer server("anna", "s3cret");
  ASSERT_NE(server.Port(), 0);

  // The mail sender in its folder beside the gallery builder, with an account.
  ForceDirectories(Mail(""));
  std::filesystem::copy_file(MAILORIX_PROGRAM, Mail("mailorix"));
  std::filesystem::copy_file(MAILORIX_SEND_PROGRAM, Mail("mailorix_send"));
  WriteFileBytes(Mail("kto.dat"),
                 ScrambleAccount({"Local", "127.0.0.1", "anna", "s3cret", server.PortText(), "anna@x.test", "yes"}) +
                     "\r\n");

  Form1->RadioButton4->SetChecked(true);
  ListPictures(3, 320, 240);
  Form1->ListBox2->Items().SetStrings(1, "Köln");
  Form1->BitBtn2Click(nullptr);
  ASSERT_EQ(shell.size(), 1u);
  const TShellAction& start = shell[0];
  ASSERT_EQ(start, (TShellAction{TShellAction::StartProgram, Mail("mailorix"), {"3"}, Mail("")}));

  const auto run = testing_support::RunTool({Mail("mailorix_send"), start.arguments[0], "Local", "ben@y.test"}, 90);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("Erfolgreich versendet! :-)"), std::string::npos) << run.output;

  EXPECT_EQ(server.Envelope(0), std::vector<std::string>({"anna", "anna@x.test", "ben@y.test"}));
  const smtp_peers::ParsedMail mail = smtp_peers::ParseMail(server.Message(0));
  EXPECT_EQ(mail.content_type, "multipart/related");
  ASSERT_EQ(mail.parts.size(), 4u);
  EXPECT_EQ(mail.parts[0].content_type, "text/html");
  EXPECT_EQ(WithoutCarriageReturns(mail.parts[0].content),
            WithoutCarriageReturns(Win1252ToUtf8(ReadFileBytes(Mail("index.html")))));
  for (int i = 0; i < 3; ++i) {
    const std::string name = "th_" + std::to_string(i) + ".jpg";
    const smtp_peers::MailPart& part = mail.parts[static_cast<size_t>(i) + 1];
    EXPECT_EQ(part.content_type, "image/jpeg");
    EXPECT_EQ(part.content_id, "<" + name + ">");
    EXPECT_EQ(part.content, ReadFileBytes(Mail(name))) << name;
  }
}
