#pragma once

// The SMTP client with MIME: the body and a list of picture files become a
// multipart/related message whose parts are the body and the pictures in
// base64, each with a Content-ID of its file name, so an HTML body can show
// them inline as "cid:<file name>".

#include <deque>
#include <memory>
#include <string>

#include "smtp/smtp_client.h"

class TAttachmentReader;

class TSmtpCli : public TCustomSmtpClient {
 public:
  explicit TSmtpCli(TComponent* Owner = nullptr);
  ~TSmtpCli() override;

  // The paths to attach. The setter trims each line, skips empty ones and
  // raises "File not found '<path>'" at the first missing file (the paths
  // before it stay); the list itself may be filled without that check.
  TStrings& EmailFiles() { return email_files_; }
  void SetEmailFiles(const TStrings& Value);

  TSmtpAttachmentContentType OnAttachContentType;
  TSmtpAttachHeader OnAttachHeader;

  // Checks that every attachment can be read (a request failure before
  // DATA otherwise), prepares the MIME layout, then sends DATA.
  void Data() override;

 protected:
  bool TriggerGetData(int LineNum, std::string& MsgLine) override;
  void TriggerHeaderLine(std::string& Line) override;
  virtual void TriggerAttachContentType(int FileNumber, std::string& FileName, std::string& ContentType);
  virtual void TriggerAttachHeader(int FileNumber, const std::string& FileName, TStrings& HdrLines);

 private:
  void PrepareBody();
  void OpenAttachment(std::string& MsgLine);

  TStringList email_files_;
  std::deque<std::string> queued_;
  std::string boundary_;
  int file_index_ = 0;
  std::unique_ptr<TAttachmentReader> attachment_;
  bool user_data_ = false;
  int user_line_ = 0;
};
