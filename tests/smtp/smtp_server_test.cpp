// The client against a real SMTP server (aiosmtpd), and what arrives there
// read back with Python's email package.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/files.h"
#include "tests/peers/smtp_peers.h"
#include "tests/smtp/smtp_client_fixture.h"
#include "tests/support/temp_dir.h"

using namespace smtp_peers;

namespace {

// Builds deterministic binary content: each byte comes from high bits of a running linear
// congruential state, so the same size and seed always give the same bytes, including zero and
// high-bit values.
std::string Picture(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 23);
  return bytes;
}

}  // namespace

class SmtpServer : public SmtpClientTest {
 protected:
  void SetUp() override {
    if (!AiosmtpdMissing().empty()) MISSING_PREREQUISITE(AiosmtpdMissing());
    // FromName carries a display name here, yet the envelopes checked below record the bare
    // address as the MAIL FROM sender.
    client.SetFromName("Anna <anna@x.test>");
    client.SetHdrFrom("anna@x.test");
    client.SetHdrTo("ben@y.test");
    client.SetHdrSubject("Gallery");
    SetRecipients({"ben@y.test"});
  }
  // A port of 0 means the server process did not come up. The test then stops instead of
  // connecting to nothing.
  void Use(const AiosmtpdServer& server) {
    ASSERT_NE(server.Port(), 0) << "aiosmtpd did not start";
    client.SetPort(server.PortText());
  }
  testing_support::TempDir dir;
};

TEST_F(SmtpServer, EachAuthMechanismWithRightAndWrongPassword) {
  AiosmtpdServer server("anna", "pa55 word");
  Use(server);
  int sent = 0;
  // Three mechanisms times two passwords. sent counts only successful sends, so it indexes the
  // server's stored envelopes in order.
  for (TSmtpAuthType type : {smtpAuthPlain, smtpAuthLogin, smtpAuthCramMD5}) {
    for (const std::string password : {"pa55 word", "wrong"}) {
      SCOPED_TRACE(std::to_string(type) + " " + password);
      client.SetAuthType(type);
      client.SetUsername("anna");
      client.SetPassword(password);
      SetBody({"Hello"});
      const int opened = Run([&] { client.Open(); });
      if (password == "wrong") {
        EXPECT_EQ(opened, 535);
        EXPECT_EQ(client.ErrorMessage().substr(0, 3), "535");
        // Without a login this server takes no mail.
        EXPECT_NE(Run([&] { client.Mail(); }), 0);
      } else {
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(Run([&] { client.Mail(); }), 0);
        // An envelope reads {logged-in user, MAIL FROM address, recipients...}. The first entry is
        // empty when no login took place, as in the refused-recipient test.
        const std::vector<std::string> envelope = server.Envelope(sent++);
        EXPECT_EQ(envelope, std::vector<std::string>({"anna", "anna@x.test", "ben@y.test"}));
      }
      // Quit after every attempt so the next mechanism starts a fresh session.
      EXPECT_EQ(Run([&] { client.Quit(); }), 0);
    }
  }
}

TEST_F(SmtpServer, GalleryArrivesAsMultipartRelatedWithItsPictures) {
  AiosmtpdServer server;
  Use(server);
  const std::vector<std::pair<std::string, std::string>> pictures = {
      {"th_0.jpg", Picture(30000, 1)}, {"th_1.gif", Picture(46, 2)}, {"th_2.jpg", Picture(1, 3)}};
  TStringList files;
  std::string cells;
  for (const auto& [name, bytes] : pictures) {
    WriteFileBytes(dir.File(name), bytes);
    files.Add(dir.File(name));
    cells += "<td><img src=cid:" + name + "></td>";
  }
  client.SetEmailFiles(files);
  client.SetContentType(smtpHTML);
  const std::string long_line = "<p>" + std::string(1200, 'w') + "</p>";
  // The 8-bit text and the 1200-character line force quoted-printable. The "." and "..two" lines
  // check that dot-stuffing survives the round trip.
  SetBody({"<html><body>", "<p>Gr\xfc\xdf" "e aus K\xf6ln</p>", ".", "..two", cells, long_line, "</body></html>"});
  ASSERT_EQ(Run([&] { client.Open(); }), 0);
  ASSERT_EQ(Run([&] { client.Mail(); }), 0);
  EXPECT_EQ(Run([&] { client.Quit(); }), 0);

  const ParsedMail mail = ParseMail(server.Message(0));
  EXPECT_EQ(mail.content_type, "multipart/related");
  // One HTML part plus one part per picture, in the order the files were given.
  ASSERT_EQ(mail.parts.size(), 4u);
  EXPECT_EQ(mail.parts[0].content_type, "text/html");
  const std::string& html = mail.parts[0].content;
  EXPECT_NE(html.find("Grüße aus Köln"), std::string::npos) << html;
  EXPECT_NE(html.find("\n.\n..two\n"), std::string::npos) << "dot-stuffing undone exactly once";
  EXPECT_NE(html.find(long_line), std::string::npos) << "the long line arrives whole";
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto& [name, bytes] = pictures[i];
    const MailPart& part = mail.parts[i + 1];
    EXPECT_EQ(part.content_type, name.ends_with(".jpg") ? "image/jpeg" : "image/gif");
    EXPECT_EQ(part.content_id, "<" + name + ">");
    EXPECT_NE(html.find("cid:" + name), std::string::npos);
    // The decoded attachment must equal the written bytes exactly.
    EXPECT_EQ(part.content, bytes) << name;
  }
}

TEST_F(SmtpServer, PlainBodyLinesStartingWithADotArriveUnchanged) {
  AiosmtpdServer server;
  Use(server);
  SetBody({".", ".x", "..y", "a.b", "."});
  ASSERT_EQ(Run([&] { client.Open(); }), 0);
  ASSERT_EQ(Run([&] { client.Mail(); }), 0);
  const ParsedMail mail = ParseMail(server.Message(0));
  EXPECT_EQ(mail.content_type, "text/plain");
  ASSERT_EQ(mail.parts.size(), 1u);
  EXPECT_EQ(mail.parts[0].content, ".\n.x\n..y\na.b\n.\n");
}

TEST_F(SmtpServer, RefusedRecipientsAreListedAndTheOthersGetTheMail) {
  AiosmtpdServer server;
  Use(server);
  SetRecipients({"refused@y.test", "ben@y.test"});
  SetBody({"Hello"});
  ASSERT_EQ(Run([&] { client.Open(); }), 0);
  EXPECT_EQ(Run([&] { client.Mail(); }), 0);
  EXPECT_EQ(client.RefusedRecipients(), std::vector<std::string>({"refused@y.test: 550 No such user here"}));
  EXPECT_EQ(server.Envelope(0), std::vector<std::string>({"", "anna@x.test", "ben@y.test"}));
}

TEST_F(SmtpServer, UnreadableAttachmentFailsBeforeData) {
  AiosmtpdServer server;
  Use(server);
  WriteFileBytes(dir.File("th_0.jpg"), Picture(100, 4));
  // Taken over without the setter's check, as the mail sender does.
  client.EmailFiles().Assign(std::vector<std::string>{dir.File("th_0.jpg"), dir.Path().string()});
  SetBody({"x"});
  ASSERT_EQ(Run([&] { client.Open(); }), 0);
  // The bad attachment surfaces as 500 before DATA is sent, and the error message names the
  // unreadable path.
  EXPECT_EQ(Run([&] { client.Mail(); }), 500);
  EXPECT_NE(client.ErrorMessage().find(dir.Path().string()), std::string::npos) << client.ErrorMessage();
  // The session is still usable and nothing was sent.
  EXPECT_EQ(Run([&] { client.Quit(); }), 0);
  EXPECT_TRUE(server.Message(0, 300).empty());
}

TEST_F(SmtpServer, AttachmentLostDuringDataDropsTheSessionWithoutTheFinalDot) {
  AiosmtpdServer server;
  Use(server);
  WriteFileBytes(dir.File("th_0.jpg"), Picture(1000, 5));
  WriteFileBytes(dir.File("th_1.jpg"), Picture(1000, 6));
  TStringList files({dir.File("th_0.jpg"), dir.File("th_1.jpg")});
  client.SetEmailFiles(files);
  // The second picture goes away while the first is being sent.
  client.OnAttachContentType = [&](TObject*, int index, std::string&, std::string&) {
    // OnAttachContentType is called per attachment index. Deleting th_1.jpg while index 0 is
    // handled makes the second file disappear after the body has begun.
    if (index == 0) std::filesystem::remove(dir.File("th_1.jpg"));
  };
  SetBody({"x"});
  ASSERT_EQ(Run([&] { client.Open(); }), 0);
  EXPECT_EQ(Run([&] { client.Mail(); }), 500);
  EXPECT_NE(client.LastResponse().find("th_1.jpg"), std::string::npos) << client.LastResponse();
  // The client dropped the connection instead of sending the final dot, so any further command
  // raises.
  EXPECT_THROW(client.Rset(), SmtpException);  // not connected any more
  EXPECT_TRUE(server.Message(0, 500).empty());
}
