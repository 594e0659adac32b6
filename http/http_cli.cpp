#include "http/http_cli.h"

#include <algorithm>
#include <climits>

#include "http/url.h"
#include "platform/messages/pumped_wait.h"
#include "platform/winsock/winsock.h"
#include "socket/winsock_error_text.h"

namespace {

std::string ErrorText(int error) {
  return WinsockErrorText(error) + " (Error #" + std::to_string(error) + ")";
}

}  // namespace

THttpCli::THttpCli(TComponent* Owner) : TComponent(Owner), socket_(std::make_unique<TWSocket>()) {
  window_ = AllocateHiddenWindow([this](TMessage& Msg) { HandleWindowMessage(Msg); });
  deadline_ = std::make_unique<TTimer>();
  deadline_->SetEnabled(false);
  deadline_->OnTimer = [this](TObject*) { TimeOut(); };
  // Events of a connection this request no longer owns are not its business.
  const auto active = [this] { return !aborting_ && state_ != httpReady; };
  socket_->OnSessionClosed = [this, active](TObject*, uint16_t Error) {
    if (!active()) return;
    if (redirecting_on_close_)
      LocationSessionClosed(Error);
    else
      SocketSessionClosed(Error);
  };
  socket_->OnDataAvailable = [this, active](TObject*, uint16_t Error) {
    if (active()) SocketDataAvailable(Error);
  };
  socket_->OnSessionConnected = [this, active](TObject*, uint16_t Error) {
    if (active()) SocketSessionConnected(Error);
  };
  socket_->OnDataSent = [this, active](TObject*, uint16_t Error) {
    if (active()) SocketDataSent(Error);
  };
  socket_->OnDnsLookupDone = [this, active](TObject*, uint16_t Error) {
    if (active()) SocketDnsLookupDone(Error);
  };
  socket_->OnSocksError = [this](TObject*, int Error, const std::string& Msg) {
    if (OnSocksError) OnSocksError(this, Error, Msg);
  };
  socket_->OnSocksConnected = [this](TObject*, uint16_t Error) {
    if (OnSocksConnected) OnSocksConnected(this, Error);
  };
}

THttpCli::~THttpCli() {
  aborting_ = true;  // the socket's last events reach nobody
  socket_.reset();
  ReleaseHiddenWindow(window_);
}

void THttpCli::SetMultiThreaded(bool Value) {
  multi_threaded_ = Value;
  socket_->SetMultiThreaded(Value);
}

// Starting a request.

void THttpCli::DoRequestAsync(THttpRequest Rq) {
  if (state_ != httpReady) throw EHttpException("HTTP component is busy", httperrBusy);
  if (Rq == httpPOST && send_stream_ == nullptr)
    throw EHttpException("HTTP component has nothing to post", httperrNoData);
  CheckRequestValues();
  AbortSocket();  // what an ended request may have left open
  ++request_number_;
  redirecting_on_close_ = false;
  redirections_ = 0;
  SetState(httpStarted);
  if (timeout_ > 0) {
    deadline_->SetInterval(std::min(timeout_, INT_MAX / 1000) * 1000);
    deadline_->SetEnabled(true);
  }
  request_type_ = Rq;
  ResetRequest();
  location_ = url_;
  SplitRequestUrl();
  origin_host_ = hostname_;
  origin_port_ = url_port_.empty() ? "80" : url_port_;
  StartLookup();
}

void THttpCli::ResetRequest() {
  rcvd_header_.Clear();
  authorization_request_.Clear();
  error_code_ = 0;
  doc_name_.clear();
  status_code_ = 0;
  reason_phrase_.clear();
  rcvd_count_ = 0;
  sent_count_ = 0;
  header_lines_ = 0;
  header_bytes_ = 0;
  doc_blocks_ = 0;
  content_length_ = -1;
  content_type_.clear();
  transfer_encoding_.clear();
  chunked_ = false;
  chunked_body_.Reset();
  sending_post_ = false;
  in_header_ = false;
  receiving_document_ = false;
  location_changed_ = false;
  end_at_header_ = false;
  rcv_count_ = 0;
}

void THttpCli::SplitRequestUrl() {
  std::string path, proto, user, pass, host, port;
  SplitUrl(url_, path, proto, user, pass, host, port);
  hostname_ = host;
  doc_name_ = path;
  url_has_user_ = !user.empty();
  if (url_has_user_) {
    username_ = user;
    password_ = pass;
  }
  url_proto_ = proto.empty() ? "http" : proto;
  url_port_ = port;
  if (path.empty()) path = "/";
  if (proxy_.empty()) {
    path_ = path;
    target_host_ = host;
    target_port_ = port.empty() ? "80" : port;
  } else {
    path_ = url_proto_ + "://" + host + (port.empty() ? "" : ":" + port) + path;
    ProxyTarget();
  }
  AdjustDocName();
}

void THttpCli::ProxyTarget() {
  // The colons of a bare IPv6 address separate no port.
  if (winsock::IsIPv6Address(proxy_)) {
    target_host_ = proxy_;
    target_port_ = proxy_port_;
    return;
  }
  std::string path, proto, user, pass, host, port;
  SplitUrl(proxy_, path, proto, user, pass, host, port);
  target_host_ = host;
  target_port_ = port.empty() ? proxy_port_ : port;
}

void THttpCli::AdjustDocName() {
  std::string name = doc_name_.substr(0, doc_name_.find('?'));
  if (name.empty() || name.back() == '/') {
    doc_name_ = "document.htm";
    return;
  }
  name = name.substr(name.rfind('/') + 1, 255);  // npos + 1 is 0: no "/" keeps it all
  doc_name_ = name.substr(0, name.find('?'));
}

// Name look-up and connection.

bool THttpCli::RunSocketCall(const std::function<void()>& call, std::string& message) {
  // The socket reports a failure by raising, or through OnSocketError when
  // that is set; calls may nest (a dotted address is looked up at once).
  const bool outer = socket_failed_;
  socket_failed_ = false;
  if (OnSocketError)
    socket_->OnError = [this](TObject*) {
      socket_failed_ = true;
      if (OnSocketError) OnSocketError(this);
    };
  else
    socket_->OnError = nullptr;
  bool failed;
  try {
    call();
    failed = socket_failed_;
  } catch (const Exception& e) {
    message = e.Message();
    failed = true;
  }
  socket_failed_ = outer;
  return failed;
}

void THttpCli::StartLookup() {
  session_ended_ = false;
  SetState(httpDnsLookup);
  // An address without a host names nothing to connect to.
  if (hostname_.empty() || target_host_.empty()) {
    error_code_ = winsock::WSAEINVAL;
    status_code_ = 404;
    reason_phrase_ = "no host name in the address";
    connected_ = false;
    return SetState(httpReady);
  }
  std::string message;
  const bool failed = RunSocketCall(
      [&] {
        socket_->SetLocalAddr(local_addr_);
        socket_->DnsLookup(target_host_);
      },
      message);
  if (!failed) return;
  AbortSocket();
  status_code_ = 404;
  reason_phrase_ = message.empty() ? "can't start DNS lookup" : message;
  connected_ = false;
  SetState(httpReady);
}

void THttpCli::SocketDnsLookupDone(uint16_t Error) {
  if (Error != 0) {
    error_code_ = Error;
    status_code_ = 404;
    // An IPv6 address is no name that failed: the reason says what it is.
    reason_phrase_ = Error == winsock::WSAEAFNOSUPPORT ? kIPv6NotSupported : "can't resolve hostname to IP address";
    SocketSessionClosed(Error);
    return;
  }
  SetState(httpConnecting);
  ConnectSocket();
}

void THttpCli::ApplySocksSettings() {
  socket_->SetSocksServer(socks_server_);
  socket_->SetSocksPort(socks_port_);
  socket_->SetSocksLevel(socks_level_);
  socket_->SetSocksUsercode(socks_usercode_);
  socket_->SetSocksPassword(socks_password_);
  socket_->SetSocksAuthentication(socks_authentication_);
}

void THttpCli::ConnectSocket() {
  session_ended_ = false;
  closed_by_us_ = false;
  std::string message;
  const bool failed = RunSocketCall(
      [&] {
        socket_->SetAddr(socket_->DnsResult());
        socket_->SetLocalAddr(local_addr_);
        socket_->SetPort(target_port_);
        socket_->SetProto("tcp");
        ApplySocksSettings();
        socket_->Connect();
      },
      message);
  if (!failed) return;
  // A failure the socket gave no Winsock number for (a name or port it could
  // not resolve) is told by its message, and is still a failure.
  const int error = socket_->LastError();
  error_code_ = static_cast<uint16_t>(error != 0 ? error : winsock::WSAEINVAL);
  status_code_ = 404;
  reason_phrase_ = "can't connect: " + (error != 0 || message.empty() ? ErrorText(error_code_) : message);
  AbortSocket();
  // The aborted session is over already: the request ends here, once.
  PostSetReady();
}

void THttpCli::FailConnection(uint16_t Error, const std::string& Reason) {
  error_code_ = Error;
  status_code_ = 404;
  reason_phrase_ = Reason;
  SocketSessionClosed(Error);
}

void THttpCli::SocketSessionConnected(uint16_t Error) {
  if (Error != 0) return FailConnection(Error, ErrorText(Error));
  connected_ = true;
  SetState(httpConnected);
  TriggerSessionConnected();
  receiving_document_ = false;
  SetState(httpWaitingHeader);
  try {
    static const char* const kMethods[] = {"", "GET", "POST", "HEAD"};
    SendRequest(kMethods[request_type_], "1.0");
    if (request_type_ == httpPOST) {
      TriggerSendBegin();
      sending_post_ = true;
      SendPostBlock();
    }
  } catch (const Exception& e) {
    FailSending(e.Message());
  }
}

void THttpCli::SocketDataSent(uint16_t) {
  if (!sending_post_) return;
  try {
    SendPostBlock();
  } catch (const Exception& e) {
    FailSending(e.Message());
  }
}

void THttpCli::FailSending(const std::string& Reason) {
  // A reply already coming in ends with the connection, as the server sent it.
  if (state_ != httpWaitingHeader) return socket_->Close();
  // Otherwise the request is cut short as by a reset, and the reply keeps why.
  FailReply(SessionEndError(), Reason);
}

uint16_t THttpCli::SessionEndError() const {
  return error_code_ != 0 ? error_code_ : static_cast<uint16_t>(winsock::WSAECONNRESET);
}

void THttpCli::AbortSocket() {
  aborting_ = true;
  try {
    socket_->HardClose();
  } catch (const Exception&) {
    // A descriptor that fails to close is gone all the same; nothing waits on it.
  }
  aborting_ = false;
  redirecting_on_close_ = false;
  session_ended_ = true;
  sending_post_ = false;
  connected_ = false;
}

// The end of a connection: the end of an HTTP/1.0 document.

void THttpCli::SocketSessionClosed(uint16_t Error) {
  if (session_ended_) return;
  session_ended_ = true;
  deadline_->SetEnabled(false);  // no time-out inside the handlers of the end
  if (Error != 0) error_code_ = Error;
  connected_ = false;
  sending_post_ = false;
  if (state_ == httpWaitingHeader) {
    // A reply that ends before its header does is no reply, whatever it began with.
    if (error_code_ != 0) return FailReply(error_code_, ErrorText(error_code_));
    return FailReply(SessionEndError(), "Connection closed before the reply header ended");
  }
  if (receiving_document_ && DocumentCutShort()) {
    // The peer ended the connection before the length it announced, or
    // before the last chunk: the status line's reason no longer holds.
    if (error_code_ != 0) {
      reason_phrase_ = ErrorText(error_code_);
    } else {
      error_code_ = winsock::WSAECONNRESET;
      reason_phrase_ = "Connection closed before the document ended";
    }
  } else if (doc_blocks_ > 0) {
    TriggerDocEnd();
  }
  PostSetReady();
}

bool THttpCli::DocumentCutShort() const {
  // A chunked body that is over has ended the request before its close.
  return HasBody() && !closed_by_us_ && (chunked_ || (content_length_ >= 0 && rcvd_count_ < content_length_));
}

bool THttpCli::HasBody() const { return request_type_ != httpHEAD && status_code_ != 204 && status_code_ != 304; }

// The synchronous request.

void THttpCli::DoRequestSync(THttpRequest Rq) {
  DoRequestAsync(Rq);
  const unsigned number = request_number_;
  const auto over = [&] { return state_ == httpReady || request_number_ != number; };
  // The request's own time-out ends it; this wait ends early only when the program does.
  PumpedWait(over, 0);
  if (!over()) AbandonRequest();
}

void THttpCli::TimeOut() {
  if (state_ == httpReady) return;
  status_code_ = 404;
  reason_phrase_ = "Timeout";
  error_code_ = winsock::WSAETIMEDOUT;
  AbandonRequest();
}

void THttpCli::AbandonRequest() {
  AbortSocket();
  if (in_header_) TriggerHeaderEnd();
  ++request_number_;  // what the request still had posted is dropped
  SetState(httpReady);
}

// State and the hidden window.

void THttpCli::SetState(THttpState NewState) {
  if (state_ == NewState) return;
  state_ = NewState;
  if (NewState == httpReady) deadline_->SetEnabled(false);
  TriggerStateChange();
  if (NewState == httpReady) PostRequestDone();
}

void THttpCli::PostRequestDone() { PostMessage(window_, WM_HTTP_REQUEST_DONE, request_number_, 0); }

void THttpCli::PostSetReady() {
  deadline_->SetEnabled(false);  // the request is over; only the message is left
  PostMessage(window_, WM_HTTP_SET_READY, request_number_, 0);
}

void THttpCli::HandleWindowMessage(TMessage& Msg) {
  if (Msg.WParam != request_number_) return;
  switch (Msg.Msg) {
    case WM_HTTP_REQUEST_DONE:
      if (OnRequestDone) OnRequestDone(this, request_type_, error_code_);
      break;
    case WM_HTTP_SET_READY:
      SetState(httpReady);
      break;
    case WM_HTTP_LOGIN:
      if (state_ != httpReady) StartLookup();
      break;
    default:
      break;
  }
}

// Events.

void THttpCli::TriggerStateChange() {
  if (OnStateChange) OnStateChange(this);
}

void THttpCli::TriggerCookie(const std::string& Data, bool& Accept) {
  if (OnCookie) OnCookie(this, Data, Accept);
}

void THttpCli::TriggerSessionConnected() {
  if (OnSessionConnected) OnSessionConnected(this);
}

void THttpCli::TriggerBeforeHeaderSend(const std::string& Method, TStrings& Headers) {
  if (OnBeforeHeaderSend) OnBeforeHeaderSend(this, Method, Headers);
}

void THttpCli::TriggerRequestHeaderBegin() {
  if (OnRequestHeaderBegin) OnRequestHeaderBegin(this);
}

void THttpCli::TriggerRequestHeaderEnd() {
  if (OnRequestHeaderEnd) OnRequestHeaderEnd(this);
}

void THttpCli::TriggerHeaderBegin() {
  in_header_ = true;
  if (OnHeaderBegin) OnHeaderBegin(this);
}

void THttpCli::TriggerHeaderEnd() {
  in_header_ = false;
  if (OnHeaderEnd) OnHeaderEnd(this);
}

void THttpCli::TriggerDocBegin() {
  if (OnDocBegin) OnDocBegin(this);
}

void THttpCli::TriggerDocData(const void* Data, int Len) {
  if (OnDocData) OnDocData(this, Data, Len);
}

void THttpCli::TriggerDocEnd() {
  if (OnDocEnd) OnDocEnd(this);
}

void THttpCli::TriggerSendBegin() {
  if (OnSendBegin) OnSendBegin(this);
}

void THttpCli::TriggerSendData(const void* Data, int Len) {
  if (OnSendData) OnSendData(this, Data, Len);
}

void THttpCli::TriggerSendEnd() {
  if (OnSendEnd) OnSendEnd(this);
}
