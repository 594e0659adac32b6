#include "smtp/smtp_client.h"

#include "platform/messages/timer.h"
#include "smtp/smtp_text.h"
#include "socket/socket_exception.h"
#include "socket/sync_wsocket.h"
#include "socket/winsock_binding.h"
#include "socket/winsock_error_text.h"

namespace {

constexpr unsigned WM_SMTP_REQUEST_DONE = WM_USER + 1;
constexpr size_t kReceiveBufferSize = 4096;
constexpr int kTimedOut = 10060;
constexpr int kClosedDuringRequest = 10004;

// The reply code at the start of a line; `pos` ends up behind its digits.
int ParseReplyCode(const std::string& line, size_t& pos) {
  pos = 0;
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r' || line[pos] == '\n'))
    ++pos;
  bool negative = false;
  if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) negative = line[pos++] == '-';
  int code = 0;
  while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && code < 100000) code = code * 10 + (line[pos++] - '0');
  return negative ? -code : code;
}

bool IsContinuation(const std::string& line, size_t pos) { return pos < line.size() && line[pos] == '-'; }

std::string WinsockFailure(int error) {
  return "500 " + WinsockErrorText(error) + " (Winsock error #" + std::to_string(error) + ")";
}

}  // namespace

TCustomSmtpClient::TCustomSmtpClient(TComponent* Owner) : TComponent(Owner) {
  socket_ = std::make_unique<TWSocket>();
  socket_->OnSessionClosed = [this](TObject*, uint16_t Error) { SocketSessionClosed(Error); };
  window_ = AllocateHiddenWindow([this](TMessage& Msg) { WndProc(Msg); });
  timer_ = std::make_unique<TTimer>();
  timer_->SetEnabled(false);
  timer_->OnTimer = [this](TObject*) { TimeoutExpired(); };
}

TCustomSmtpClient::~TCustomSmtpClient() {
  socket_.reset();
  timer_.reset();
  ReleaseHiddenWindow(window_);
}

void TCustomSmtpClient::SetMailMessage(const TStrings& Value) {
  mail_message_.Clear();
  for (const std::string& line : Value.Lines())
    for (const std::string& piece : SplitLines(line)) mail_message_.Add(piece);
}

void TCustomSmtpClient::SetContentType(TSmtpContentType Value) {
  if (Value == content_type_) return;
  content_type_ = Value;
  content_type_text_ = Value == smtpHTML ? "text/html" : "text/plain";
}

// Events.

void TCustomSmtpClient::SetState(TSmtpState Value) {
  if (state_ == Value) return;
  state_ = Value;
  TriggerStateChange();
}

void TCustomSmtpClient::TriggerDisplay(const std::string& Msg) {
  if (OnDisplay) OnDisplay(this, Msg);
}

void TCustomSmtpClient::TriggerCommand(const std::string& Msg) {
  if (OnCommand) OnCommand(this, Msg);
}

void TCustomSmtpClient::TriggerResponse(const std::string& Msg) {
  if (OnResponse) OnResponse(this, Msg);
}

void TCustomSmtpClient::TriggerStateChange() {
  if (OnStateChange) OnStateChange(this);
}

void TCustomSmtpClient::TriggerSessionConnected(uint16_t Error) {
  if (OnSessionConnected) OnSessionConnected(this, Error);
}

void TCustomSmtpClient::TriggerSessionClosed(uint16_t Error) {
  if (OnSessionClosed) OnSessionClosed(this, Error);
}

void TCustomSmtpClient::WndProc(TMessage& Msg) {
  if (Msg.Msg != WM_SMTP_REQUEST_DONE) return;
  if (OnRequestDone)
    OnRequestDone(this, static_cast<TSmtpRequest>(Msg.WParam), static_cast<uint16_t>(Msg.LParam & 0xFFFF));
}

// Requests.

void TCustomSmtpClient::CheckReady() {
  if (state_ != smtpReady && state_ != smtpInternalReady) throw SmtpException("SMTP component not ready");
}

void TCustomSmtpClient::RecordError() {
  if (error_message_.empty()) error_message_ = last_response_;
}

void TCustomSmtpClient::ArmTimeout() {
  timer_->SetEnabled(false);
  timer_->SetInterval(timeout_seconds_ * 1000);
  timer_->SetEnabled(timeout_seconds_ > 0);
}

void TCustomSmtpClient::TimeoutExpired() {
  timer_->SetEnabled(false);
  if (request_done_) return;
  FailSession(kTimedOut, WinsockFailure(kTimedOut));
}

void TCustomSmtpClient::StartCommand(TSmtpRequest Kind, const std::string& Line, std::vector<int> Accepted,
                                     TDoneHandler Done, const std::string& Shown) {
  CheckReady();
  if (!connected_) throw SmtpException("SMTP component not connected");
  if (!chain_running_) request_type_ = Kind;
  command_ = Kind;
  accepted_ = std::move(Accepted);
  request_done_ = false;
  awaiting_reply_ = true;
  done_handler_ = Done;
  SetState(smtpWaitingResponse);
  ArmTimeout();
  WriteCommand(Line, Shown.empty() ? Line : Shown);
}

void TCustomSmtpClient::WriteCommand(const std::string& Line, const std::string& Shown) {
  TriggerCommand(Shown);
  if (OnDisplay) TriggerDisplay("> " + Shown);
  if (socket_->State() == wsConnected) socket_->SendText(Line + "\r\n");
}

void TCustomSmtpClient::EndRequest(int Error) {
  if (request_done_) return;
  request_done_ = true;
  awaiting_reply_ = false;
  error_code_ = Error;
  if (chain_hook_) {
    if (state_ != smtpAbort) SetState(smtpInternalReady);
    ChainStep();
    return;
  }
  timer_->SetEnabled(false);
  SetState(smtpReady);
  chain_running_ = false;
  PostMessage(window_, WM_SMTP_REQUEST_DONE, request_type_, Error);
}

void TCustomSmtpClient::FailRequest(TSmtpRequest Kind, int Code, const std::string& Response) {
  if (!chain_running_) request_type_ = Kind;
  command_ = Kind;
  request_done_ = false;
  last_response_ = Response;
  status_code_ = Code;
  RecordError();
  EndRequest(Code);
}

void TCustomSmtpClient::FailSession(int Code, const std::string& Response) {
  last_response_ = Response;
  status_code_ = 500;
  RecordError();
  failing_ = true;
  socket_->OnDnsLookupDone = nullptr;
  socket_->OnDataSent = nullptr;
  try {
    socket_->HardClose();
  } catch (const Exception&) {
    // The session is being dropped; a failing close changes nothing.
  }
  failing_ = false;
  connected_ = false;
  EndRequest(Code);
}

// Connecting.

void TCustomSmtpClient::Connect() {
  CheckReady();
  if (connected_) throw SmtpException("SMTP component already connected");
  if (!chain_running_) request_type_ = smtpConnect;
  command_ = smtpConnect;
  request_done_ = false;
  buffer_.clear();
  error_code_ = 0;
  error_message_.clear();  // a new session: an earlier one's refusal is no reason for this one's failure
  esmtp_ = false;
  SetState(smtpDnsLookup);
  socket_->OnDataSent = nullptr;
  socket_->OnDnsLookupDone = [this](TObject*, uint16_t Error) { SocketDnsLookupDone(Error); };
  ArmTimeout();
  try {
    socket_->DnsLookup(host_);
  } catch (const Exception& e) {
    if (!request_done_) FailRequest(smtpConnect, 500, "500 " + e.Message());
  }
}

void TCustomSmtpClient::SocketDnsLookupDone(uint16_t Error) {
  socket_->OnDnsLookupDone = nullptr;
  if (Error != 0) {
    last_response_ = WinsockFailure(Error);
    status_code_ = 500;
    RecordError();
    EndRequest(Error);
    return;
  }
  try {
    socket_->SetAddr(socket_->DnsResult());
    socket_->SetLocalAddr(local_addr_);
    socket_->SetProto("tcp");
    socket_->SetPort(port_);
    socket_->OnSessionConnected = [this](TObject*, uint16_t E) { SocketSessionConnected(E); };
    socket_->OnDataAvailable = [this](TObject*, uint16_t) { ReadReplies(); };
    SetState(smtpConnecting);
    socket_->Connect();
  } catch (const Exception& e) {
    const char* kind = dynamic_cast<const ESocketException*>(&e) ? "ESocketException" : "Exception";
    last_response_ = std::string("500 ") + kind + ": " + e.Message();
    status_code_ = 500;
    RecordError();
    // A failure that Winsock gave no number for is still a failure.
    EndRequest(socket_->LastError() != 0 ? socket_->LastError() : 500);
  }
}

void TCustomSmtpClient::SocketSessionConnected(uint16_t Error) {
  if (Error == 0) {
    connected_ = true;
    SetState(smtpWaitingBanner);
    ArmTimeout();
    return;
  }
  last_response_ = WinsockFailure(Error);
  status_code_ = 500;
  connected_ = false;
  RecordError();
  EndRequest(Error);
  socket_->Close();
  if (state_ == smtpConnecting) SetState(smtpReady);
}

void TCustomSmtpClient::SocketSessionClosed(uint16_t Error) {
  connected_ = false;
  socket_->OnDataSent = nullptr;
  TriggerSessionClosed(Error);
  if (failing_) return;
  EndRequest(command_ == smtpQuit ? 0 : kClosedDuringRequest);
}

// Replies.

void TCustomSmtpClient::ReadReplies() {
  if (buffer_.size() >= kReceiveBufferSize) return;
  char chunk[kReceiveBufferSize];
  const int count = socket_->Receive(chunk, static_cast<int>(kReceiveBufferSize - buffer_.size()));
  if (count <= 0) return;
  buffer_.append(chunk, static_cast<size_t>(count));
  if (!request_done_) ArmTimeout();
  for (;;) {
    const size_t end = buffer_.find("\r\n");
    if (end == std::string::npos) {
      // No line end within the whole buffer: the line cannot be taken.
      if (buffer_.size() >= kReceiveBufferSize) FailSession(500, "500 Reply line longer than 4096 bytes");
      return;
    }
    last_response_ = buffer_.substr(0, end);
    buffer_.erase(0, end + 2);
    TriggerResponse(last_response_);
    if (state_ == smtpWaitingBanner) {
      if (!HandleBanner()) return;
    } else if (state_ == smtpWaitingResponse) {
      if (!awaiting_reply_) throw SmtpException("Program error: FNext is nil");
      HandleReply();
    } else {
      TriggerDisplay("< " + last_response_);
    }
  }
}

bool TCustomSmtpClient::HandleBanner() {
  TriggerDisplay("< " + last_response_);
  size_t pos = 0;
  const int code = ParseReplyCode(last_response_, pos);
  if (IsContinuation(last_response_, pos)) return true;
  status_code_ = code;
  if (code != 220) {
    // Closing the socket ends the request.
    RecordError();
    error_code_ = code;
    socket_->Close();
    return false;
  }
  SetState(smtpConnected);
  TriggerSessionConnected(0);
  EndRequest(0);
  return true;
}

void TCustomSmtpClient::HandleReply() {
  TriggerDisplay("< " + last_response_);
  size_t pos = 0;
  status_code_ = ParseReplyCode(last_response_, pos);
  if (IsContinuation(last_response_, pos)) return;
  awaiting_reply_ = false;
  if (accepted_.empty()) {
    error_code_ = status_code_ < 500 ? 0 : status_code_;
  } else {
    error_code_ = status_code_;
    for (int code : accepted_)
      if (code == status_code_) error_code_ = 0;
  }
  if (error_code_ != 0) RecordError();
  if (done_handler_) {
    const TDoneHandler done = done_handler_;
    done_handler_ = nullptr;
    (this->*done)();
  } else if (command_ == smtpQuit && connected_) {
    // QUIT ends when the server closes the connection.
  } else {
    EndRequest(error_code_);
  }
}

// Single commands.

void TCustomSmtpClient::Helo() {
  CheckSingleLine("SignOn", sign_on_);
  StartCommand(smtpHelo, "HELO " + (sign_on_.empty() ? LocalMachineName() : sign_on_), {250});
}

void TCustomSmtpClient::Ehlo() {
  CheckSingleLine("SignOn", sign_on_);
  StartCommand(smtpEhlo, "EHLO " + (sign_on_.empty() ? LocalMachineName() : sign_on_), {250},
               &TCustomSmtpClient::EhloDone);
}

void TCustomSmtpClient::EhloDone() {
  if (!connected_) return;
  if (error_code_ == 0) esmtp_ = true;
  EndRequest(error_code_);
}

void TCustomSmtpClient::Vrfy() {
  CheckSingleLine("HdrTo", hdr_to_);
  StartCommand(smtpVrfy, "VRFY " + hdr_to_, {250});
}

void TCustomSmtpClient::Rset() { StartCommand(smtpRset, "RSET", {250}); }

void TCustomSmtpClient::Quit() {
  CheckReady();
  if (connected_) return StartCommand(smtpQuit, "QUIT", {221});
  if (!chain_running_) request_type_ = smtpQuit;
  command_ = smtpQuit;
  request_done_ = false;
  EndRequest(0);
}

void TCustomSmtpClient::Abort() {
  SetState(smtpAbort);
  try {
    socket_->CancelLookup();
    socket_->HardClose();
  } catch (const Exception&) {
    // Aborting goes on whatever the socket says.
  }
  connected_ = false;
  if (request_done_) timer_->SetEnabled(false);
  SetState(smtpReady);
}
