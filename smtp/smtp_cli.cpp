#include "smtp/smtp_cli.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/core/files.h"
#include "smtp/attachment_reader.h"
#include "smtp/quoted_printable.h"
#include "smtp/smtp_text.h"
#include "socket/wsocket_resolve.h"

namespace {

std::string BoundaryText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100,
                local.tm_hour, local.tm_min);
  return std::string("= Multipart Boundary ") + stamp;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char wanted, char c) { return std::toupper(static_cast<unsigned char>(c)) == wanted; });
}

// A value a handler gave for a header: it stays on its own line.
std::string OneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
  return text;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

TSmtpCli::TSmtpCli(TComponent* Owner) : TCustomSmtpClient(Owner) {}

TSmtpCli::~TSmtpCli() = default;

void TSmtpCli::SetEmailFiles(const TStrings& Value) {
  email_files_.Clear();
  for (const std::string& line : Value.Lines()) {
    const std::string path = TrimText(line);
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
  PrepareBody();
  TCustomSmtpClient::Data();
}

void TSmtpCli::PrepareBody() {
  user_data_ = true;
  file_index_ = 0;
  user_line_ = 0;
  attachment_.reset();
  queued_.clear();
  const std::vector<std::string> body = MailMessage().Lines();
  // 8-bit text or over-long lines cannot go as 7bit; nothing is cut.
  const bool quoted = NeedsQuotedPrintable(body);
  const std::string encoding = quoted ? "quoted-printable" : "7bit";
  if (email_files_.Count() > 0) {
    boundary_ = BoundaryText();
    body_transfer_encoding_.clear();
    queued_ = {"This is a multipart MIME message.",
               "",
               "--" + boundary_,
               "Content-Type: " + ContentTypeText() + "; charset=\"" + CharSet() + "\"",
               "Content-Transfer-Encoding: " + encoding,
               ""};
  } else {
    boundary_.clear();
    body_transfer_encoding_ = quoted ? encoding : "";
  }
  if (!quoted) {
    queued_.insert(queued_.end(), body.begin(), body.end());
    return;
  }
  std::vector<std::string> encoded;
  for (const std::string& line : body) AppendQuotedPrintable(line, encoded);
  queued_.insert(queued_.end(), encoded.begin(), encoded.end());
}

void TSmtpCli::TriggerHeaderLine(std::string& Line) {
  if (!boundary_.empty() && StartsWithNoCase(Line, "CONTENT-TYPE:"))
    Line = "Content-Type: multipart/related;\r\n\tboundary=\"" + boundary_ + "\"";
  TCustomSmtpClient::TriggerHeaderLine(Line);
}

bool TSmtpCli::TriggerGetData(int, std::string& MsgLine) {
  if (!queued_.empty()) {
    MsgLine = std::move(queued_.front());
    queued_.pop_front();
    return true;
  }
  while (user_data_) {
    if (TCustomSmtpClient::TriggerGetData(++user_line_, MsgLine)) return true;
    user_data_ = false;
  }
  if (attachment_) {
    MsgLine = attachment_->NextLine();
    if (attachment_->Exhausted()) {
      attachment_.reset();
      if (++file_index_ == email_files_.Count()) queued_ = {"", "--" + boundary_ + "--"};
    }
    return true;
  }
  if (file_index_ < email_files_.Count()) {
    OpenAttachment(MsgLine);
    return true;
  }
  return false;
}

void TSmtpCli::OpenAttachment(std::string& MsgLine) {
  const std::string path = email_files_[file_index_];
  MsgLine.clear();
  attachment_ = std::make_unique<TAttachmentReader>(path);
  std::string name = ExtractFileName(path);
  std::string content_type = path.find(".jpg") != std::string::npos ? "image/jpeg" : "image/gif";
  TriggerAttachContentType(file_index_, name, content_type);
  TStringList lines;
  lines.Add("--" + boundary_);
  lines.Add("Content-Type: " + OneLine(content_type) + ";");
  lines.Add("\tname=" + Quoted(OneLine(name)));
  lines.Add("Content-Transfer-Encoding: base64");
  lines.Add("Content-ID: <" + ExtractFileName(path) + ">");
  TriggerAttachHeader(file_index_, name, lines);
  lines.Add("");
  for (const std::string& line : lines.Lines()) queued_.push_back(line);
}

void TSmtpCli::TriggerAttachContentType(int FileNumber, std::string& FileName, std::string& ContentType) {
  if (OnAttachContentType) OnAttachContentType(this, FileNumber, FileName, ContentType);
}

void TSmtpCli::TriggerAttachHeader(int FileNumber, const std::string& FileName, TStrings& HdrLines) {
  if (OnAttachHeader) OnAttachHeader(this, FileNumber, FileName, HdrLines);
}
