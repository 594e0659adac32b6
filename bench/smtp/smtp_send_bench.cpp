// An e-mail gallery (50 inline JPEG thumbnails of about 30 kB and an HTML
// body) sent to a local aiosmtpd with TSmtpCli, against Python's smtplib
// sending the same message bytes to the same server, in one run; then the
// message assembly alone (MIME layout, base64 lines of 60 characters,
// dot-stuffing) against coreutils base64 of the same picture bytes.
// Usage: smtp_send_bench [rounds]   (default 5)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/stopwatch.h"
#include "bench/support/temp_folder.h"
#include "platform/core/files.h"
#include "platform/messages/pumped_wait.h"
#include "smtp/mime_body.h"
#include "smtp/smtp_cli.h"
#include "smtp/smtp_text.h"
#include "tests/support/background_process.h"

namespace {

constexpr int kPictures = 50;
// 50 pictures of 30 KiB each make 1,536,000 picture bytes.
constexpr size_t kPictureBytes = 30 * 1024;
const std::string kPython = "/usr/bin/python3";

std::string Picture(unsigned seed) {
  // Incompressible bytes, as JPEG data are, behind a JPEG start marker.
  std::string bytes(kPictureBytes, '\0');
  // Each byte is bits 23 to 30 of the state after the step. Seeding with i + 1 in main makes every
  // picture differ.
  for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 23);
  bytes[0] = '\xff';
  bytes[1] = '\xd8';
  return bytes;
}

std::vector<std::string> HtmlBody() {
  std::vector<std::string> lines = {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", "<html>",
                                    "<body  bgcolor=#FFFFFF text=#000000>", "<center>", "<table><tr>"};
  for (int i = 0; i < kPictures; ++i) {
    // A row break comes before pictures 4, 8, ..., 48, giving 13 rows for 50 pictures.
    if (i > 0 && i % 4 == 0) lines.push_back("</tr><tr><td>");
    // The cid names match the th_<i>.jpg attachment files that main writes.
    lines.push_back("<td><img src=cid:th_" + std::to_string(i) + ".jpg></td>");
  }
  lines.push_back("</tr></table></center></body></html>");
  return lines;
}

// result stays -1 unless a completion sets it, so a wait that ends without finishing counts as
// failure.
bool Send(TSmtpCli& client) {
  int result = -1;
  bool finished = false;
  client.OnRequestDone = [&](TObject*, TSmtpRequest kind, uint16_t error) {
    if (error != 0) {
      result = error;
      finished = true;
      return;
    }
    if (kind == smtpOpen) client.Mail();
    else if (kind == smtpMail) client.Quit();
    else if (kind == smtpQuit) {
      result = 0;
      finished = true;
    }
  };
  client.Open();
  PumpedWait([&] { return finished; }, 120000);
  // The result is true only when Quit completed with no error on any request.
  return result == 0;
}

double AssemblySeconds(const std::vector<std::string>& body, const std::vector<std::string>& files,
                       size_t& bytes) {
  TMimeBody mime;
  const TMimeBody::Hooks hooks;
  std::string wire;
  // Reserving 3 MiB before the timed part keeps most string growth out of the measurement.
  wire.reserve(3 << 20);
  const double seconds = bench::SecondsOf([&] {
    mime.Start(body, files, "text/html", "iso-8859-1");
    std::string line;
    while (mime.NextLine(line, hooks)) {
      // Each line passes through BodyWireText and then gets CRLF, the per-line work the header
      // describes as dot-stuffing.
      wire += BodyWireText(line);
      wire += "\r\n";
    }
  });
  bytes = wire.size();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  const bench::TempFolder temp("smtp-bench");
  const std::string folder = temp.Path() + "/";
  std::vector<std::string> files;
  std::string all_pictures;
  for (int i = 0; i < kPictures; ++i) {
    const std::string bytes = Picture(static_cast<unsigned>(i + 1));
    files.push_back(folder + "th_" + std::to_string(i) + ".jpg");
    WriteFileBytes(files.back(), bytes);
    // The concatenated pictures go to pictures.bin, the same bytes coreutils base64 encodes below.
    all_pictures += bytes;
  }
  WriteFileBytes(folder + "pictures.bin", all_pictures);
  const std::vector<std::string> body = HtmlBody();

  const std::string source = MOSAIKUM_SOURCE_DIR;
  ForceDirectories(folder + "server");
  testing_support::BackgroundProcess server(
      {kPython, source + "/tests/peers/smtp_server.py", "--dir", folder + "server", "--port-file", folder + "port"},
      folder + "server.log");
  // A port of 0 means the server never wrote its port file.
  const uint16_t port = testing_support::WaitForPortFile(folder + "port");
  if (port == 0) {
    std::fprintf(stderr, "aiosmtpd did not start (python3-aiosmtpd installed?)\n");
    return 1;
  }

  TSmtpCli client;
  client.SetHost("127.0.0.1");
  client.SetPort(std::to_string(port));
  client.SetSignOn("bench.test");
  client.SetFromName("anna@x.test");
  client.SetHdrFrom("anna@x.test");
  client.SetHdrTo("ben@y.test");
  client.SetHdrSubject("My gallery email");
  client.SetContentType(smtpHTML);
  TStringList recipients({"ben@y.test"});
  client.SetRcptName(recipients);
  TStringList lines(body);
  // The message and attachments are set once; every round resends the same client setup.
  client.SetMailMessage(lines);
  TStringList attachments(files);
  client.SetEmailFiles(attachments);

  bool ok = true;
  // Once a send fails, && skips Send in the remaining rounds, which are still timed.
  const double ours = bench::BestSecondsOf(rounds, [&] { ok = ok && Send(client); });
  if (!ok) {
    std::fprintf(stderr, "TSmtpCli failed: %s\n", client.ErrorMessage().c_str());
    return 1;
  }
  // The same bytes as the server received them from us, sent by smtplib.
  const std::string message = folder + "server/msg-0.eml";
  // smtplib_send.py gets the port, this stored message, the sender, the recipient and the round
  // count. Its stdout goes to theirs.txt, which is read below as seconds.
  const std::string command = kPython + " " + source + "/bench/smtp/smtplib_send.py " + std::to_string(port) + " " +
                              message + " anna@x.test ben@y.test " + std::to_string(rounds) + " > " + folder +
                              "theirs.txt";
  if (std::system(command.c_str()) != 0) return 1;
  // atof takes the leading number of the file's text.
  const double theirs = std::atof(ReadFileBytes(folder + "theirs.txt").c_str());
  const double size_mb = static_cast<double>(std::filesystem::file_size(message)) / (1 << 20);
  std::printf("Send %d pictures (%.2f MiB message) to aiosmtpd: TSmtpCli %.3f s, smtplib %.3f s, "
              "time ratio %.2f (target <= 1.2)\n",
              kPictures, size_mb, ours, theirs, ours / theirs);

  size_t assembled = 0;
  double assembly = 1e30;
  // The best of the rounds is kept; assembled holds the size from the last call.
  for (int i = 0; i < rounds; ++i) assembly = std::min(assembly, AssemblySeconds(body, files, assembled));
  // -w 60 wraps base64 at 60 characters, the same line length as the message's base64.
  const std::string base64 = "base64 -w 60 " + folder + "pictures.bin > /dev/null";
  // ok is reused, so a failing base64 run also makes the exit status 1.
  const double coreutils = bench::BestSecondsOf(rounds, [&] { ok = ok && std::system(base64.c_str()) == 0; });
  std::printf("Assemble the message (%.2f MiB): ours %.4f s, coreutils base64 of the pictures %.4f s, "
              "time ratio %.2f\n",
              static_cast<double>(assembled) / (1 << 20), assembly, coreutils, assembly / coreutils);
  return ok ? 0 : 1;
}
