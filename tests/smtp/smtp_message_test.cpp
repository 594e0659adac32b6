// What goes after DATA: the header block, the MIME layout and the body as
// the server reads them off the wire.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

#include "platform/core/files.h"
#include "codecs/base64.h"
#include "smtp/body_spool.h"
#include "tests/peers/smtp_peers.h"
#include "tests/smtp/smtp_client_fixture.h"
#include "tests/support/temp_dir.h"

using namespace smtp_peers;

// Fixture for checking the bytes the client writes after DATA. SetUp skips the test when the
// aiosmtpd prerequisite is reported missing, then gives every test the same sender, From, To and
// Subject and a single recipient. Transmitted runs Open and Mail against a scripted peer and
// splits the peer's log into lines. Individual tests change headers, body, attachments or
// callbacks before calling it.
class SmtpMessage : public SmtpClientTest {
 protected:
  void SetUp() override {
    if (!AiosmtpdMissing().empty()) MISSING_PREREQUISITE(AiosmtpdMissing());
    client.SetFromName("a@x.test");
    client.SetHdrFrom("Anna <a@x.test>");
    client.SetHdrTo("b@x.test");
    client.SetHdrSubject("Pictures");
    SetRecipients({"b@x.test"});
  }
  // Sends the mail to a scripted server and gives back what followed DATA,
  // one entry per line, up to the final ".".
  std::vector<std::string> Transmitted() {
    // The peer answers the greeting, EHLO/HELO, MAIL and RCPT, gives 354 for DATA, reads the data
    // up to the final dot, accepts it, and then holds the connection open so the test decides when
    // it ends.
    ScriptPeer peer(Script({Send("220 hi"), Read(), Send("250 ok"), Read(), Send("250 ok"), Read(), Send("250 ok"),
                            Read(), Send("354 go"), ReadData(), Send("250 queued"), Hold()}));
    client.SetPort(peer.PortText());
    EXPECT_EQ(Run([&] { client.Open(); }), 0);
    EXPECT_EQ(Run([&] { client.Mail(); }), 0);
    // Abort drops the held connection, so the next Transmitted call in a looping test starts on a
    // new peer.
    client.Abort();
    const std::string log = peer.Log();
    const size_t data = log.find("DATA\r\n");
    std::vector<std::string> lines;
    if (data == std::string::npos) return lines;
    // Adding 6 skips the six characters of "DATA\r\n", so the first entry is the first header line
    // the client sent.
    std::string rest = log.substr(data + 6);
    // Each pass cuts one line off the front together with its CRLF. Text after the last CRLF is
    // not returned, so the final "." only appears because the client ends it with CRLF.
    for (size_t end; (end = rest.find("\r\n")) != std::string::npos; rest.erase(0, end + 2))
      lines.push_back(rest.substr(0, end));
    return lines;
  }
  testing_support::TempDir dir;
};

TEST_F(SmtpMessage, HtmlWithPicturesIsMultipartRelated) {
  const std::string jpeg(45, 'J');
  const std::string gif(46, 'G');
  WriteFileBytes(dir.File("a.jpg"), jpeg);
  WriteFileBytes(dir.File("b.gif"), gif);
  // The second entry has padding and the third is empty. The expected output below lists only
  // a.jpg and b.gif, so the setter trims names and drops blank entries.
  TStringList files({dir.File("a.jpg"), "  " + dir.File("b.gif") + " ", ""});
  client.SetEmailFiles(files);
  client.SetContentType(smtpHTML);
  // The lone "." and ".hidden" are expected below as ".." and "..hidden": the client doubles a
  // leading dot so the server does not read the line as the end of data.
  SetBody({"<html>", ".", ".hidden", "</html>"});

  const std::vector<std::string> lines = Transmitted();
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[0], "From: Anna <a@x.test>");
  EXPECT_EQ(lines[1], "To: b@x.test");
  EXPECT_EQ(lines[2], "Subject: Pictures");
  EXPECT_EQ(lines[3], "Sender: Anna <a@x.test>");
  EXPECT_EQ(lines[4], "Mime-Version: 1.0");
  std::smatch m;
  // With attachments and an HTML body, the top-level type becomes multipart/related and the
  // boundary parameter goes on a tab-indented continuation line.
  ASSERT_TRUE(std::regex_match(lines[5], m, std::regex("Content-Type: multipart/related;"))) << lines[5];
  ASSERT_TRUE(std::regex_match(lines[6], m, std::regex("\tboundary=\"(= Multipart Boundary \\d{10})\"")))
      << lines[6];
  // The boundary ends in ten digits that differ per message, so it is captured here and built into
  // the expected part separators.
  const std::string b = m[1];
  EXPECT_TRUE(std::regex_match(lines[7], std::regex("Date: (Sun|Mon|Tue|Wed|Thu|Fri|Sat), \\d{1,2} "
                                                    "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                    "\\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}")))
      << lines[7];
  // Expected output starts at index 8, after the Date line checked above. jpeg is 45 bytes and
  // fits on one base64 line. gif is 46 bytes, so its 46th byte spills onto a second line.
  const std::vector<std::string> expected = {
      "X-Mailer: Mailorix SMTP Component V2.28",
      "",
      "This is a multipart MIME message.",
      "",
      "--" + b,
      "Content-Type: text/html; charset=\"iso-8859-1\"",
      "Content-Transfer-Encoding: 7bit",
      "",
      "<html>",
      "..",
      "..hidden",
      "</html>",
      "",
      "--" + b,
      "Content-Type: image/jpeg;",
      "\tname=\"a.jpg\"",
      "Content-Transfer-Encoding: base64",
      "Content-ID: <a.jpg>",
      "",
      Base64Encode(jpeg),
      "",
      "--" + b,
      "Content-Type: image/gif;",
      "\tname=\"b.gif\"",
      "Content-Transfer-Encoding: base64",
      "Content-ID: <b.gif>",
      "",
      Base64Encode(gif.substr(0, 45)),
      Base64Encode(gif.substr(45)),
      "",
      "--" + b + "--",
      ".",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()), expected);
}

TEST_F(SmtpMessage, PlainSinglePartWithOptionalHeaders) {
  // A blank Cc and a blank Return-Path produce no header at all. An empty Subject is still sent as
  // "Subject: ", and a whitespace-only Sender is replaced by the From value.
  client.SetHdrCc("");
  client.SetHdrSubject("");
  client.SetHdrSender("  ");
  client.SetHdrReplyTo("r@x.test");
  client.SetHdrReturnPath("  ");
  // The embedded CRLF and bare LF each split the string, so these three entries become five body
  // lines, "one" through "four" plus the empty line.
  SetBody({"one", "two\r\nthree\nfour", ""});
  const std::vector<std::string> lines = Transmitted();
  // 16 lines = 7 header lines checked here, Date at index 7 (not compared), X-Mailer at 8, then
  // the 7-line body. Plain 7-bit text gets no Content-Transfer-Encoding line.
  ASSERT_EQ(lines.size(), 16u);
  const std::vector<std::string> head = {"Reply-To: r@x.test", "From: Anna <a@x.test>", "To: b@x.test", "Subject: ",
                                         "Sender: Anna <a@x.test>", "Mime-Version: 1.0",
                                         "Content-Type: text/plain; charset=\"iso-8859-1\""};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
  EXPECT_EQ(lines[8], "X-Mailer: Mailorix SMTP Component V2.28");
  const std::vector<std::string> body = {"", "one", "two", "three", "four", "", "."};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()), body);
}

TEST_F(SmtpMessage, ToHeaderIsAnAddressListOfTheTypedField) {
  // Entries separated by ";" are rejoined with ", ". The display name "Carl" is dropped, and the
  // trailing blank entry is discarded.
  client.SetHdrTo("b@x.test;Carl <c@x.test> ; ");
  const std::vector<std::string> lines = Transmitted();
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[1], "To: b@x.test, c@x.test");
}

TEST_F(SmtpMessage, EightBitOrLongBodyGoesQuotedPrintableAndUncut) {
  // Two triggers for quoted-printable: the bytes above 0x7F in the first line, and the second line
  // being longer than the 998-character SMTP line limit.
  SetBody({"Gr\xfc\xdf" "e", std::string(1500, 'x')});
  const std::vector<std::string> lines = Transmitted();
  ASSERT_GT(lines.size(), 10u);
  // Index 6 holds the encoding header because this single-part mail has no Reply-To: From, To,
  // Subject, Sender, Mime-Version and Content-Type come first.
  EXPECT_EQ(lines[6], "Content-Transfer-Encoding: quoted-printable");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 998u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Gr=FC=DFe"), lines.end());
}

TEST_F(SmtpMessage, ProgramLinesPassTheSameEncodingRuleAsMailMessage) {
  // Each case feeds lines through MailMessage, through OnGetData, or through both. The encoding is
  // then decided over all body lines together, whichever source they came from.
  const struct {
    std::vector<std::string> message;  // MailMessage
    std::vector<std::string> program;  // from OnGetData
    std::string encoding;  // empty: no Content-Transfer-Encoding line (7bit)
    std::string expected;  // a line of the body as sent
  } cases[] = {
      {{"plain", "Gr\xfc\xdf" "e"}, {}, "quoted-printable", "Gr=FC=DFe"},
      {{}, {"plain", "Gr\xfc\xdf" "e"}, "quoted-printable", "Gr=FC=DFe"},
      {{}, {"plain", std::string(1200, 'y')}, "quoted-printable", std::string(75, 'y') + "="},
      {{}, {"plain", "two\r\nlines"}, "", "lines"},
      {{}, {"plain", std::string("nul\0inside", 10)}, "quoted-printable", "nul=00inside"},
      // Either source's line decides for the whole body.
      {{"plain"}, {"Gr\xfc\xdf" "e"}, "quoted-printable", "Gr=FC=DFe"},
      {{"Gr\xfc\xdf" "e"}, {"plain"}, "quoted-printable", "Gr=FC=DFe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.substr(0, 20));
    SetBody(c.message);
    // OnGetData numbers lines from 1. Asking for one past the last program line sets more to false
    // and ends the supply. An empty program vector ends it at the first call.
    client.OnGetData = [&](TObject*, int number, std::string& line, bool& more) {
      more = number <= static_cast<int>(c.program.size());
      if (more) line = c.program[static_cast<size_t>(number - 1)];
    };
    const std::vector<std::string> lines = Transmitted();
    ASSERT_GT(lines.size(), 10u);
    const auto encoding = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("Content-Transfer-Encoding: ", 0) == 0;
    });
    // 27 is the length of "Content-Transfer-Encoding: ", so substr(27) leaves just the encoding
    // name.
    EXPECT_EQ(encoding == lines.end() ? "" : encoding->substr(27), c.encoding);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 998u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "plain"), lines.end());
  }
}

namespace {

// Where the files this process holds open that have no name any more, as
// the body's temporary file has, were made.
std::vector<std::string> NamelessOpenFilePaths() {
  std::vector<std::string> paths;
  // On Linux each entry in /proc/self/fd is a symlink to the open file. Once that file has been
  // unlinked, the link target ends in " (deleted)". An entry that cannot be read is skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.ends_with(" (deleted)")) paths.push_back(target);
  }
  return paths;
}

int NamelessOpenFiles() { return static_cast<int>(NamelessOpenFilePaths().size()); }

}  // namespace

TEST_F(SmtpMessage, ProgramLinesWaitInAFileThatGoesHoweverTheSendEnds) {
  enum TEnd { kSent, kServerCloses, kProgramFails };
  const struct {
    TEnd end;
    const char* name;
    int result;
  } cases[] = {{kSent, "sent", 0}, {kServerCloses, "server closes during the body", 10004},
               {kProgramFails, "OnGetData raises", 500}};
  // 50000 program lines give the body a size worth keeping out of memory. The log checks at the
  // end confirm the first and last lines both went out.
  constexpr int kLines = 50000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> steps = {Send("220 hi"), Read(), Send("250 ok"), Read(), Send("250 ok"),
                                      Read(),         Send("250 ok"), Read(), Send("354 go")};
    // For the server-close case the peer reads once and hangs up during the body. The other two
    // cases read the whole message and accept it.
    for (const std::string& step : c.end == kServerCloses ? std::vector<std::string>{Read(), Close()}
                                                           : std::vector<std::string>{ReadData(), Send("250 ok"), Hold()})
      steps.push_back(step);
    ScriptPeer peer(Script(steps));
    client.SetPort(peer.PortText());
    const int before = NamelessOpenFiles();
    int during = -1;
    client.OnHeaderLine = [&](TObject*, std::string&) { during = NamelessOpenFiles(); };
    client.OnGetData = [&](TObject*, int number, std::string& line, bool& more) {
      if (c.end == kProgramFails && number == 1000) throw Exception("the program lost its data");
      more = number <= kLines;
      if (more) line = "line " + std::to_string(number);
    };
    ASSERT_EQ(Run([&] { client.Open(); }), 0);
    EXPECT_EQ(Run([&] { client.Mail(); }), c.result);
    EXPECT_EQ(during, c.end == kProgramFails ? -1 : before + 1);
    // Whichever way Mail ended, the spool file is closed by the time it returns.
    EXPECT_EQ(NamelessOpenFiles(), before);
    client.Abort();
    if (c.end == kSent) {
      const std::string log = peer.Log();
      EXPECT_NE(log.find("\r\nline 1\r\nline 2\r\n"), std::string::npos);
      EXPECT_NE(log.find("\r\nline 50000\r\n.\r\n"), std::string::npos);
    }
  }
}

TEST(BodySpool, ItsFileIsMadeWhereTmpdirSays) {
  testing_support::TempDir dir;
  const char* saved = std::getenv("TMPDIR");
  const std::string before = saved ? saved : "";
  const struct {
    std::optional<std::string> tmpdir;
    std::string folder;
  } cases[] = {
      {dir.Path().string(), dir.Path().string() + "/"},
      {std::nullopt, "/tmp/"},
      {"", "/tmp/"},
      {dir.File("missing"), "/tmp/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpdir.value_or("(unset)"));
    if (c.tmpdir) setenv("TMPDIR", c.tmpdir->c_str(), 1);
    else unsetenv("TMPDIR");
    // Nameless files already open in the process are recorded first, so only the spool's own file
    // is counted as made.
    const std::vector<std::string> others = NamelessOpenFilePaths();
    {
      TBodySpool spool;
      spool.Add("line");
      std::vector<std::string> made = NamelessOpenFilePaths();
      std::erase_if(made, [&](const std::string& path) { return std::ranges::count(others, path) > 0; });
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(made[0].substr(0, made[0].rfind('/') + 1), c.folder) << made[0];
      // Rewind returns to the start of the spooled lines so Next reads back what Add wrote.
      spool.Rewind();
      std::string line;
      EXPECT_TRUE(spool.Next(line));
      EXPECT_EQ(line, "line");
    }
    // Leaving the block destroys the spool, and its file must be closed then.
    EXPECT_EQ(NamelessOpenFilePaths(), others);
  }
  if (saved) setenv("TMPDIR", before.c_str(), 1);
  else unsetenv("TMPDIR");
}

TEST_F(SmtpMessage, OwnHeadersSendsTheBodyAlone) {
  // With OwnHeaders the client generates no header block and sends the body lines as they are,
  // ending with the dot line.
  client.SetOwnHeaders(true);
  SetBody({"Subject: mine", "", "text"});
  EXPECT_EQ(Transmitted(), std::vector<std::string>({"Subject: mine", "", "text", "."}));
}

TEST(SmtpCliFiles, SetterTrimsSkipsAndStopsAtAMissingFile) {
  testing_support::TempDir dir;
  WriteFileBytes(dir.File("a.jpg"), "x");
  WriteFileBytes(dir.File("c.gif"), "x");
  TSmtpCli client;
  // The setter trims the leading space and skips the empty entry. It raises at the missing b.jpg,
  // and c.gif after it is never taken, so only a.jpg is kept.
  TStringList files({" " + dir.File("a.jpg"), "", dir.File("b.jpg"), dir.File("c.gif")});
  try {
    client.SetEmailFiles(files);
    FAIL() << "a missing file must raise";
  } catch (const SmtpException& e) {
    EXPECT_EQ(e.Message(), "File not found '" + dir.File("b.jpg") + "'");
  }
  EXPECT_EQ(client.EmailFiles().Lines(), std::vector<std::string>({dir.File("a.jpg")}));
}
