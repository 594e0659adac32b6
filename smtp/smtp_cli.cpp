#include "smtp/smtp_cli.h"

#include <algorithm>

#include "platform/core/ascii_text.h"
#include "platform/core/files.h"
#include "smtp/attachment_reader.h"
#include "smtp/smtp_text.h"

namespace {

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
  for (const std::string& path : email_files_.Lines()) CheckSingleLine("The attachment's name", ExtractFileName(path));
  for (const std::string& path : email_files_.Lines()) {
    try {
      TAttachmentReader::CheckReadable(path);
    } catch (const EInOutError& e) {
      return FailRequest(smtpData, 500, "500 " + e.Message());
    }
  }
  // The program's own lines join the body before its encoding is chosen, so
  // both sources pass the same rule.
  std::vector<std::string> body = MailMessage().Lines();
  try {
    std::string line;
    for (int number = 1; TCustomSmtpClient::TriggerGetData(number, line); ++number, line.clear())
      for (std::string& piece : SplitLines(line)) body.push_back(std::move(piece));
  } catch (const Exception& e) {
    return FailRequest(smtpData, 500, "500 The message could not be completed: " + e.Message());
  }
  body_.Start(body, email_files_.Lines(), ContentTypeText(), CharSet());
  body_transfer_encoding_ = body_.SinglePartEncoding();
  TCustomSmtpClient::Data();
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
