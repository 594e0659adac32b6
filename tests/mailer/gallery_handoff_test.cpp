// The whole e-mail path: the gallery builder's e-mail run writes OutMail and
// asks to start the mail sender with the count; the mail sender, started so
// from its folder, reads what was handed off and, with a hand that presses
// Send, sends the gallery to aiosmtpd with AUTH LOGIN.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "gallery/windows/main_window.h"
#include "mailer/accounts_file.h"
#include "mailer/mailer_forms.h"
#include "platform/core/app_path.h"
#include "platform/core/files.h"
#include "platform/core/text_encoding.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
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

// The mail sender, started in-process as the builder asked, attaches exactly
// the thumbnails the run wrote, GIF among JPEG, in the order the body refers
// to them by their content ids.
TEST_F(GalleryToMailSender, SenderAttachesWhatTheBodyReferences) {
  REQUIRE_TOOL("convert");
  ListPictures(1, 64, 48);
  const auto made = testing_support::RunTool({"convert", "-size", "60x40", "xc:none", "-fill", "red", "-draw",
                                               "rectangle 10,8 49,31", dir.File("b.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  AddEntry(dir.File("b.gif"));
  WriteTestJpeg(dir.File("c.jpg"), 48, 64);
  AddEntry(dir.File("c.jpg"));
  Form1->RadioButton4->SetChecked(true);
  Form1->BitBtn2Click(nullptr);
  ASSERT_EQ(shell.size(), 1u);

  SetAppPathOverride(Mail(""));
  if (!mailorix::Form1) mailorix::CreateMailerWindows();
  mailorix::ProgramArguments = shell[0].arguments;
  mailorix::Form1->FormCreate(mailorix::Form1);
  EXPECT_TRUE(asked.empty()) << asked[0].text;
  const std::vector<std::string> attached = mailorix::Form1->ListBox1->Items().Lines();
  EXPECT_EQ(attached, std::vector<std::string>({Mail("th_0.jpg"), Mail("th_1.gif"), Mail("th_2.jpg")}));
  const std::string body = ReadFileBytes(Mail("index.html"));
  std::vector<std::string> referenced;
  const std::regex reference("<img src=cid:([^>]+)>");
  for (auto m = std::sregex_iterator(body.begin(), body.end(), reference); m != std::sregex_iterator(); ++m)
    referenced.push_back((*m)[1]);
  ASSERT_EQ(referenced.size(), attached.size()) << body;
  for (size_t i = 0; i < attached.size(); ++i) {
    EXPECT_TRUE(FileExists(attached[i])) << attached[i];
    EXPECT_EQ(referenced[i], ExtractFileName(attached[i]));
  }
}
