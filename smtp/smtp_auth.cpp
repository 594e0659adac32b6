/*
 * Sends the AUTH exchange chosen by auth_type_ as one smtpAuth request. PLAIN goes in a single
 * command, while LOGIN and CRAM-MD5 answer each 334 reply from a done handler that sends the next
 * line, and only a final 235 succeeds.
 */
#include "codecs/base64.h"
#include "smtp/cram_md5.h"
#include "smtp/smtp_client.h"

// AUTH PLAIN, LOGIN and CRAM-MD5. The trace shows no credential: the wire
// gets them, OnCommand and OnDisplay get "****".

namespace {
constexpr const char* kHidden = "****";
}

void TCustomSmtpClient::CheckCredentials() const {
  // AUTH PLAIN separates its fields with NUL: one inside a field would shift them.
  if (username_.find('\0') != std::string::npos) throw SmtpException("Username must not hold a NUL character");
  if (password_.find('\0') != std::string::npos) throw SmtpException("Password must not hold a NUL character");
}

void TCustomSmtpClient::Auth() {
  CheckReady();
  if (!connected_) throw SmtpException("SMTP component not connected");
  CheckCredentials();
  // esmtp_ is set only by a successful EHLO; without it the request fails with 500 and nothing is
  // sent.
  if (!esmtp_) return FailRequest(smtpAuth, 500, "500 ESMTP not supported.");
  switch (auth_type_) {
    case smtpAuthNone:
      return FailRequest(smtpAuth, 500, "500 No Authorization Type Selected.");
    case smtpAuthPlain:
      // RFC 4616: empty authorisation identity, then user and password.
      return StartCommand(smtpAuth, "AUTH PLAIN " + Base64Encode(std::string(1, '\0') + username_ + '\0' + password_),
                          {235}, nullptr, std::string("AUTH PLAIN ") + kHidden);
    case smtpAuthLogin:
      return StartCommand(smtpAuth, "AUTH LOGIN", {334}, &TCustomSmtpClient::LoginUserStep);
    case smtpAuthCramMD5:
      return StartCommand(smtpAuth, "AUTH CRAM-MD5", {334}, &TCustomSmtpClient::CramChallengeStep);
  }
}

void TCustomSmtpClient::LoginUserStep() {
  // error_code_ comes from HandleReply; a wrong reply ends the request with its code.
  if (error_code_ != 0) return EndRequest(error_code_);
  // The reply left the state at smtpWaitingResponse, which StartCommand's CheckReady refuses; it
  // is set directly, so no OnStateChange fires.
  state_ = smtpInternalReady;
  StartCommand(smtpAuth, Base64Encode(username_), {334}, &TCustomSmtpClient::LoginPasswordStep, kHidden);
}

void TCustomSmtpClient::LoginPasswordStep() {
  if (error_code_ != 0) return EndRequest(error_code_);
  state_ = smtpInternalReady;
  StartCommand(smtpAuth, Base64Encode(password_), {235}, nullptr, kHidden);
}

void TCustomSmtpClient::CramChallengeStep() {
  if (error_code_ != 0) return EndRequest(error_code_);
  // The reply is "334 " then the base64 challenge; four characters or fewer leave no challenge.
  if (last_response_.size() <= 4) {
    last_response_ = "500 Malformed MD5 Challege: " + last_response_;
    RecordError();
    return EndRequest(500);
  }
  const std::string challenge = Base64Decode(last_response_.substr(4));
  state_ = smtpInternalReady;
  StartCommand(smtpAuth, Base64Encode(CramMd5Answer(username_, password_, challenge)), {235}, nullptr, kHidden);
}
