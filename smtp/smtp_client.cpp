#include "smtp/smtp_client.h"

#include <algorithm>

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
// How long a server may hold the connection after its reply to QUIT before
// the client closes it, and how long QUIT may wait for that reply once a
// message was accepted: the session is over either way.
constexpr int kQuitCloseGraceMs = 3000;

// A reply a server could flood or drip for ever ends at either bound.
constexpr size_t kMaxReplyLines = 100;
constexpr size_t kMaxReplyBytes = 64 * 1024;

// The reply code: three digits, then a space, a hyphen or the line's end;
// -1 for a line that is no reply ("2500" is no 250).
int ReplyCode(const std::string& line) {
  if (line.size() < 3 || (line.size() > 3 && line[3] != ' ' && line[3] != '-')) return -1;
  int code = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (line[i] < '0' || line[i] > '9') return -1;
    code = code * 10 + (line[i] - '0');
  }
  return code;
}

bool IsContinuation(const std::string& line) { return line.size() > 3 && line[3] == '-'; }

std::string WinsockFailure(int error, const std::string& text) {
  return "500 " + text + " (Winsock error #" + std::to_string(error) + ")";
}

std::string WinsockFailure(int error) { return WinsockFailure(error, WinsockErrorText(error)); }

std::string LostConnection(int error) {
  if (error == 0) return "500 Connection lost: the server closed it";
  return "500 Connection lost: " + WinsockFailure(error).substr(4);
}

}  // namespace

TCustomSmtpClient::TCustomSmtpClient(TComponent* Owner) : TComponent(Owner) {
  socket_ = std::make_unique<TWSocket>();
  socket_->OnSessionClosed = [this](TObject*, uint16_t Error) { SocketSessionClosed(Error); };
  // One receive per notice: the loop goes on answering while a server floods.
  socket_->SetComponentOptions(wsoNoReceiveLoop);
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

void TCustomSmtpClient::ArmQuitGrace() {
  timer_->SetEnabled(false);
  timer_->SetInterval(timeout_seconds_ > 0 ? std::min(timeout_seconds_ * 1000, kQuitCloseGraceMs) : kQuitCloseGraceMs);
  timer_->SetEnabled(true);
}

void TCustomSmtpClient::TimeoutExpired() {
  timer_->SetEnabled(false);
  if (request_done_) return;
  // QUIT has its reply, or the message it was to end was taken: closing from
  // here ends it as the server's close would.
  if (command_ == smtpQuit && connected_ && (!awaiting_reply_ || message_accepted_)) return socket_->Close();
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
  sending_body_ = false;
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
  if (!chain_running_) {
    request_type_ = smtpConnect;
    // A program that sends command by command must not be told an earlier
    // session's failure as this one's.
    error_message_.clear();
  }
  command_ = smtpConnect;
  request_done_ = false;
  buffer_.clear();
  reply_lines_ = 0;
  reply_bytes_ = 0;
  error_code_ = 0;
  esmtp_ = false;
  message_accepted_ = false;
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
    last_response_ = WinsockFailure(Error, DnsLookupErrorText(Error));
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
  if (command_ == smtpQuit) return EndRequest(0);
  if (!request_done_) {
    last_response_ = state_ == smtpAbort ? "426 Operation aborted." : LostConnection(Error);
    status_code_ = 500;
    RecordError();
  }
  EndRequest(kClosedDuringRequest);
}

// Replies.

void TCustomSmtpClient::ReadReplies() {
  if (buffer_.size() >= kReceiveBufferSize) return;
  char chunk[kReceiveBufferSize];
  const int count = socket_->Receive(chunk, static_cast<int>(kReceiveBufferSize - buffer_.size()));
  if (count <= 0) return;
  // No re-arming of the time-out here: a reply's deadline runs from its
  // command, however it trickles in.
  buffer_.append(chunk, static_cast<size_t>(count));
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
    if (state_ == smtpWaitingResponse && !awaiting_reply_) throw SmtpException("Program error: FNext is nil");
    TriggerDisplay("< " + last_response_);
    if (sending_body_) InterruptBody();
    if (state_ != smtpWaitingBanner && state_ != smtpWaitingResponse) continue;
    if (!TakeReplyLine()) return;
    if (state_ == smtpWaitingBanner) {
      if (!HandleBanner()) return;
    } else {
      HandleReply();
    }
  }
}

void TCustomSmtpClient::InterruptBody() {
  // A reply before the final ".": the server reads no more of the message.
  // A refusal's words are the failure's, also when the server closes before
  // its reply ends.
  sending_body_ = false;
  socket_->OnDataSent = nullptr;
  if (ReplyCode(last_response_) >= 400) RecordError();
  accepted_.clear();
  awaiting_reply_ = true;
  done_handler_ = &TCustomSmtpClient::BodyRefused;
  state_ = smtpWaitingResponse;
  ArmTimeout();
}

bool TCustomSmtpClient::TakeReplyLine() {
  if (ReplyCode(last_response_) < 0) {
    FailSession(500, "500 Reply without a reply code: " + last_response_);
    return false;
  }
  ++reply_lines_;
  reply_bytes_ += last_response_.size() + 2;
  if (reply_lines_ > kMaxReplyLines || reply_bytes_ > kMaxReplyBytes) {
    FailSession(500, "500 Reply longer than " + std::to_string(kMaxReplyLines) + " lines or " +
                         std::to_string(kMaxReplyBytes / 1024) + " KiB");
    return false;
  }
  if (!IsContinuation(last_response_)) {
    reply_lines_ = 0;
    reply_bytes_ = 0;
  }
  return true;
}

bool TCustomSmtpClient::HandleBanner() {
  if (IsContinuation(last_response_)) return true;
  const int code = ReplyCode(last_response_);
  status_code_ = code;
  if (code != 220) {
    FailSession(kClosedDuringRequest, last_response_);
    return false;
  }
  SetState(smtpConnected);
  TriggerSessionConnected(0);
  EndRequest(0);
  return true;
}

void TCustomSmtpClient::HandleReply() {
  status_code_ = ReplyCode(last_response_);
  if (IsContinuation(last_response_)) return;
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
    // QUIT ends when the server closes the connection; one that holds it
    // is left a short while, not the whole time-out, which would end the
    // session as failed after all.
    ArmQuitGrace();
  } else {
    EndRequest(error_code_);
  }
}

// Single commands.

std::string TCustomSmtpClient::GreetingLine(const char* Command) const {
  const std::string line = std::string(Command) + " " + (sign_on_.empty() ? LocalMachineName() : sign_on_);
  CheckCommandLine("SignOn", sign_on_, line);
  return line;
}

void TCustomSmtpClient::Helo() { StartCommand(smtpHelo, GreetingLine("HELO"), {250}); }

void TCustomSmtpClient::Ehlo() { StartCommand(smtpEhlo, GreetingLine("EHLO"), {250}, &TCustomSmtpClient::EhloDone); }

void TCustomSmtpClient::EhloDone() {
  if (!connected_) return;
  if (error_code_ == 0) esmtp_ = true;
  EndRequest(error_code_);
}

std::string TCustomSmtpClient::VrfyLine() const {
  const std::string line = "VRFY " + hdr_to_;
  CheckCommandLine("HdrTo", hdr_to_, line);
  return line;
}

void TCustomSmtpClient::Vrfy() { StartCommand(smtpVrfy, VrfyLine(), {250}); }

void TCustomSmtpClient::Rset() { StartCommand(smtpRset, "RSET", {250}); }

void TCustomSmtpClient::Quit() {
  CheckReady();
  if (connected_) {
    StartCommand(smtpQuit, "QUIT", {221});
    // A server that took the message has done its part: its goodbye is not
    // waited for the whole time-out, and no silence makes the session fail.
    if (message_accepted_) ArmQuitGrace();
    return;
  }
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
