#include <ctime>

#include "platform/core/ascii_text.h"
#include "smtp/smtp_client.h"
#include "smtp/smtp_date.h"
#include "smtp/smtp_text.h"
#include "socket/sync_wsocket.h"

// DATA: the header block, then header and body lines handed to the socket
// in small blocks of whole lines, each after the socket reports the
// previous one sent, so a message of any size needs little memory.

namespace {

// What the line pump hands the socket at most at a time, plus one line.
constexpr size_t kPumpBlock = 65536;

bool Blank(const std::string& text) { return Trim(text).empty(); }

}  // namespace

void TCustomSmtpClient::CheckHeaderValues() const {
  const std::pair<const char*, const std::string*> values[] = {
      {"HdrFrom", &hdr_from_},       {"HdrCc", &hdr_cc_},
      {"HdrReplyTo", &hdr_reply_to_}, {"HdrReturnPath", &hdr_return_path_}, {"HdrSubject", &hdr_subject_},
      {"HdrSender", &hdr_sender_},   {"CharSet", &char_set_}};
  for (const auto& [name, value] : values) CheckHeaderValue(name, *value);
  // The To line carries the field's addresses, not the field as typed.
  CheckSingleLine("HdrTo", hdr_to_);
  CheckHeaderValue("HdrTo", ToHeaderValue(hdr_to_));
}

void TCustomSmtpClient::BuildHeaders() {
  header_lines_.Clear();
  header_index_ = 0;
  body_line_ = 0;
  more_lines_ = true;
  if (own_headers_) return;
  if (!Blank(hdr_reply_to_)) header_lines_.Add("Reply-To: " + hdr_reply_to_);
  if (!Blank(hdr_return_path_)) header_lines_.Add("Return-Path: " + hdr_return_path_);
  if (!hdr_from_.empty()) header_lines_.Add("From: " + hdr_from_);
  // Readers need an address list, whatever separators the field was typed with.
  if (const std::string to = ToHeaderValue(hdr_to_); !to.empty()) header_lines_.Add("To: " + to);
  if (!hdr_cc_.empty()) header_lines_.Add("Cc: " + hdr_cc_);
  header_lines_.Add("Subject: " + hdr_subject_);
  if (!Blank(hdr_sender_))
    header_lines_.Add("Sender: " + hdr_sender_);
  else if (!Blank(hdr_from_))
    header_lines_.Add("Sender: " + hdr_from_);
  header_lines_.Add("Mime-Version: 1.0");
  header_lines_.Add("Content-Type: " + content_type_text_ + "; charset=\"" + char_set_ + "\"");
  if (!body_transfer_encoding_.empty())
    header_lines_.Add("Content-Transfer-Encoding: " + body_transfer_encoding_);
  header_lines_.Add("Date: " + SmtpDateText(std::time(nullptr)));
  header_lines_.Add("X-Mailer: Mailorix SMTP Component V2.28");
  TriggerProcessHeader(header_lines_);
  header_lines_.Add("");
}

void TCustomSmtpClient::Data() {
  CheckReady();
  if (!connected_) throw SmtpException("SMTP component not connected");
  CheckHeaderValues();
  BuildHeaders();
  StartCommand(smtpData, "DATA", {354}, &TCustomSmtpClient::DataReady);
}

void TCustomSmtpClient::TriggerProcessHeader(TStrings& HdrLines) {
  if (OnProcessHeader) OnProcessHeader(this, HdrLines);
}

void TCustomSmtpClient::TriggerHeaderLine(std::string& Line) {
  if (OnHeaderLine) OnHeaderLine(this, Line);
}

bool TCustomSmtpClient::TriggerGetData(int LineNum, std::string& MsgLine) {
  bool more = false;
  if (OnGetData) OnGetData(this, LineNum, MsgLine, more);
  return more;
}

void TCustomSmtpClient::DataReady() {
  if (error_code_ != 0) return EndRequest(error_code_);
  sending_body_ = true;
  PumpLines();
}

void TCustomSmtpClient::BodyRefused() {
  // Whatever its code, the message was not taken whole, and what is left of
  // it must not be read as commands: the session ends.
  if (status_code_ >= 400) return FailSession(status_code_, last_response_);
  FailSession(500, "500 Reply before the end of the message: " + last_response_);
}

void TCustomSmtpClient::MessageDone() {
  if (error_code_ == 0) message_accepted_ = true;
  EndRequest(error_code_);
}

void TCustomSmtpClient::PumpLines() {
  if (!connected_) {
    socket_->OnDataSent = nullptr;
    return;
  }
  state_ = smtpInternalReady;
  ArmTimeout();
  // Whole lines up to a small block go out together: a send per line would
  // wake the server for every few dozen bytes.
  std::string block;
  while (block.size() < kPumpBlock) {
    std::string line;
    if (header_index_ < header_lines_.Count()) {
      line = header_lines_[header_index_++];
      TriggerHeaderLine(line);
    } else if (more_lines_) {
      try {
        more_lines_ = TriggerGetData(++body_line_, line);
      } catch (const Exception& e) {
        // A message cut short must not arrive as if it were whole: no final ".".
        return FailSession(500, "500 The message could not be completed: " + e.Message());
      }
      if (!more_lines_) break;
      line = BodyWireText(line);
    } else {
      break;
    }
    if (OnDisplay) TriggerDisplay("> " + line);
    block += line;
    block += "\r\n";
  }
  if (!block.empty()) {
    socket_->OnDataSent = [this](TObject*, uint16_t) {
      // The server may speak before the final "." (to refuse the message,
      // or before it closes): its words are read before more of the body
      // goes, however fast the blocks leave.
      if (connected_ && socket_->RcvdCount() > 0) ReadReplies();
      if (sending_body_) PumpLines();
    };
    socket_->SendText(block);
    return;
  }
  socket_->OnDataSent = nullptr;
  sending_body_ = false;
  StartCommand(smtpData, ".", {250}, &TCustomSmtpClient::MessageDone);
}
