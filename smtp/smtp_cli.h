#pragma once

// The SMTP client with MIME: the body and a list of picture files become a
// multipart/related message whose parts are the body and the pictures in
// base64, each with a Content-ID of its file name, so an HTML body can show
// them inline as "cid:<file name>".

#include <string>

#include "smtp/mime_body.h"
#include "smtp/smtp_client.h"

class TSmtpCli : public TCustomSmtpClient {
 public:
  explicit TSmtpCli(TComponent* Owner = nullptr);

  // The paths to attach. The setter trims each line, skips empty ones and
  // raises "File not found '<path>'" at the first missing file (the paths
  // before it stay); the list itself may be filled without that check.
  TStrings& EmailFiles() { return email_files_; }
  void SetEmailFiles(const TStrings& Value);

  TSmtpAttachmentContentType OnAttachContentType;
  TSmtpAttachHeader OnAttachHeader;

  // Checks that every attachment can be read (a request failure before
  // DATA otherwise), takes the program's body lines from OnGetData after
  // MailMessage's, prepares the MIME layout, then sends DATA.
  void Data() override;

 protected:
  bool TriggerGetData(int LineNum, std::string& MsgLine) override;
  void EndRequest(int Error) override;
  void TriggerHeaderLine(std::string& Line) override;
  virtual void TriggerAttachContentType(int FileNumber, std::string& FileName, std::string& ContentType);
  virtual void TriggerAttachHeader(int FileNumber, const std::string& FileName, TStrings& HdrLines);

 private:
  TStringList email_files_;
  TMimeBody body_;
  TMimeBody::Hooks hooks_;
};
