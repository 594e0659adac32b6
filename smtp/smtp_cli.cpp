/*
 * Puts TMimeBody's MIME layout under the base client's DATA. Data checks the attachments, gathers
 * the program's lines and starts body_ before calling the base Data, which pulls every body line
 * back through TriggerGetData. While a boundary exists, the header's Content-Type line becomes
 * multipart/related, and EndRequest clears body_ however DATA ends. The two hooks forward each
 * attachment's name, type and header lines to the events.
 */
#include "smtp/smtp_cli.h"

#include <algorithm>

#include "platform/core/ascii_text.h"
#include "platform/core/files.h"
#include "smtp/attachment_reader.h"
#include "smtp/smtp_text.h"

namespace {

// Compares byte by byte after lowering both sides, so "content-type:" matches the prefix given.
bool StartsWithNoCase(const std::string& text, const std::string& upper_prefix) {
  return text.size() >= upper_prefix.size() &&
         std::equal(upper_prefix.begin(), upper_prefix.end(), text.begin(),
                    [](char wanted, char c) { return AsciiLower(c) == AsciiLower(wanted); });
}

}  // namespace

TSmtpCli::TSmtpCli(TComponent* Owner) : TCustomSmtpClient(Owner) {
  hooks_.content_type = [this](int index, std::string& name, std::string& type) {
    TriggerAttachContentType(index, name, type);
  };
  hooks_.header = [this](int index, const std::string& name, TStrings& lines) {
    TriggerAttachHeader(index, name, lines);
  };
}

void TSmtpCli::SetEmailFiles(const TStrings& Value) {
  email_files_.Clear();
  for (const std::string& line : Value.Lines()) {
    const std::string path = Trim(line);
    if (path.empty()) continue;
    if (!FileExists(path)) throw SmtpException("File not found '" + path + "'");
    email_files_.Add(path);
  }
}

void TSmtpCli::Data() {
  CheckReady();
  if (!connected_) throw SmtpException("SMTP component not connected");
  CheckHeaderValues();
  // Each file name is checked before any file's readability is tested.
  for (const std::string& path : email_files_.Lines()) CheckSingleLine("The attachment's name", ExtractFileName(path));
  for (const std::string& path : email_files_.Lines()) {
    try {
      TAttachmentReader::CheckReadable(path);
    } catch (const EInOutError& e) {
      // The first unreadable file ends the request with 500 before DATA is sent; nothing is
      // raised.
      return FailRequest(smtpData, 500, "500 " + e.Message());
    }
  }
  // The program's own lines join the body before its encoding is chosen, so
  // both sources pass the same rule; they wait in a temporary file, not in
  // memory, however many there are.
  std::unique_ptr<TBodySpool> spooled;
  try {
    std::string line;
    // The base TriggerGetData is called by name because this class's override returns body_ lines;
    // numbering starts at 1 and the line is cleared before each call.
    for (int number = 1; TCustomSmtpClient::TriggerGetData(number, line); ++number, line.clear()) {
      // The spool exists only once a line arrives, so with none the body is MailMessage alone.
      if (!spooled) spooled = std::make_unique<TBodySpool>();
      for (const std::string& piece : SplitLines(line)) spooled->Add(piece);
    }
  } catch (const Exception& e) {
    return FailRequest(smtpData, 500, "500 The message could not be completed: " + e.Message());
  }
  // Start picks the encoding, so SinglePartEncoding is read only after it.
  body_.Start(MailMessage().Lines(), email_files_.Lines(), ContentTypeText(), CharSet(), std::move(spooled));
  body_transfer_encoding_ = body_.SinglePartEncoding();
  TCustomSmtpClient::Data();
}

void TSmtpCli::EndRequest(int Error) {
  // Only DATA runs while a body is started: whatever ends it drops what is
  // left of the body, its temporary file with it.
  body_.Clear();
  TCustomSmtpClient::EndRequest(Error);
}

void TSmtpCli::TriggerHeaderLine(std::string& Line) {
  if (!body_.Boundary().empty() && StartsWithNoCase(Line, "CONTENT-TYPE:"))
    Line = "Content-Type: multipart/related;\r\n\tboundary=\"" + body_.Boundary() + "\"";
  TCustomSmtpClient::TriggerHeaderLine(Line);
}

bool TSmtpCli::TriggerGetData(int, std::string& MsgLine) { return body_.NextLine(MsgLine, hooks_); }

void TSmtpCli::TriggerAttachContentType(int FileNumber, std::string& FileName, std::string& ContentType) {
  if (OnAttachContentType) OnAttachContentType(this, FileNumber, FileName, ContentType);
}

void TSmtpCli::TriggerAttachHeader(int FileNumber, const std::string& FileName, TStrings& HdrLines) {
  if (OnAttachHeader) OnAttachHeader(this, FileNumber, FileName, HdrLines);
}
