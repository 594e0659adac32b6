/*
 * Sends the envelope commands: MAIL FROM once, and RCPT TO once per listed recipient, each reply
 * advancing to the next until the request ends.
 */
#include "platform/core/ascii_text.h"
#include "smtp/smtp_client.h"
#include "smtp/smtp_text.h"

// MAIL FROM and RCPT TO: the envelope carries only the addresses.

std::string TCustomSmtpClient::MailFromLine() const {
  const std::string line = "MAIL FROM:" + EnvelopeAddress(from_name_);
  CheckCommandLine("FromName", from_name_, line);
  return line;
}

void TCustomSmtpClient::MailFrom() { StartCommand(smtpMailFrom, MailFromLine(), {250}); }

std::vector<std::string> TCustomSmtpClient::Recipients() const {
  std::vector<std::string> recipients;
  for (const std::string& line : rcpt_name_.Lines()) {
    // Every line is checked, blank ones too, before blanks are dropped, so a CR or NUL in any line
    // raises.
    CheckCommandLine("RcptName", line, RcptToLine(line));
    if (!Trim(line).empty()) recipients.push_back(line);
  }
  if (recipients.empty()) throw SmtpException("RcptName list is empty");
  return recipients;
}

void TCustomSmtpClient::RcptTo() {
  // The recipient list is built and checked before CheckReady.
  recipients_ = Recipients();
  CheckReady();
  next_recipient_ = 0;
  accepted_recipients_ = 0;
  last_refusal_ = 0;
  refused_.clear();
  SendNextRecipient();
}

std::string TCustomSmtpClient::RcptToLine(const std::string& Recipient) {
  return "RCPT TO:" + EnvelopeAddress(Recipient);
}

// next_recipient_ chooses the line; RcptStepDone advances it after each reply.
void TCustomSmtpClient::SendNextRecipient() {
  StartCommand(smtpRcptTo, RcptToLine(recipients_[next_recipient_]), {250, 251},
               &TCustomSmtpClient::RcptStepDone);
}

void TCustomSmtpClient::RcptStepDone() {
  if (error_code_ == 0) {
    ++accepted_recipients_;
  } else {
    const std::string address = EnvelopeAddress(recipients_[next_recipient_]);
    // EnvelopeAddress always returns text between '<' and '>', so this keeps the bare address:
    // "Bea <b@y>" gives "b@y".
    refused_.push_back(address.substr(1, address.size() - 2) + ": " + last_response_);
    // Only the latest refusal's code is kept; it becomes the request's result when no recipient
    // was accepted.
    last_refusal_ = error_code_;
  }
  if (++next_recipient_ < recipients_.size()) {
    state_ = smtpInternalReady;  // between the lines of one request, without an event
    SendNextRecipient();
    return;
  }
  // One accepted recipient is enough to send; without any the mail stops here.
  EndRequest(accepted_recipients_ > 0 ? 0 : last_refusal_);
}
