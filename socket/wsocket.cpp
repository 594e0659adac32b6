/*
 * The core socket component. Property setters refuse changes while the socket is open, and
 * ResetToDefaults starts each session with a new session_ number. A hidden window routes posted
 * messages to the socket, look-up, close and release handlers, and thin Fire wrappers raise the
 * events. An object is freed only when none of its handlers is running: Release marks the free,
 * and TInUse, held around every window message, deletes the object or posts the release again once
 * the outermost use ends.
 */
#include "socket/wsocket.h"

#include "platform/core/ascii_text.h"
#include "platform/messages/application.h"
#include "socket/winsock_binding.h"
#include "socket/winsock_error_text.h"

// The window is made first, because posted notices and delayed closes need it; each object counts
// toward LiveSocketCount for the Winsock cleanup.
TCustomWSocket::TCustomWSocket(TComponent* Owner) : TComponent(Owner) {
  CreateNotifyWindow();
  ResetToDefaults();
  ++LiveSocketCount;
}

TCustomWSocket::~TCustomWSocket() {
  // Nothing here reports or fires: a destructor must not throw, and the
  // owner's handlers may be half gone.
  destroying_ = true;
  StopLookup();
  // Close may change state, but ChangeState stays silent because destroying_ is set.
  if (state_ != wsClosed) Close();
  // The last socket object to go cleans Winsock up.
  if (--LiveSocketCount <= 0) UnloadWinsock();
  ClearSendQueue();
  DestroyNotifyWindow();
}

// Properties.

void TCustomWSocket::SetAddr(const std::string& Value) {
  const std::string text = Trim(Value);
  // Setting the value it already has is accepted even while the socket is open.
  if (addr_assigned_ && text == addr_) return;
  if (state_ != wsClosed) return ReportError("Cannot change Addr if not closed");
  addr_ = text;
  addr_assigned_ = !text.empty();
  // A changed address must be resolved again by the next Connect.
  addr_resolved_ = false;
}

void TCustomWSocket::SetPort(const std::string& Value) {
  const std::string text = Trim(Value);
  if (port_assigned_ && text == port_str_) return;
  if (state_ != wsClosed) return ReportError("Cannot change Port if not closed");
  port_str_ = text;
  port_assigned_ = !text.empty();
  port_resolved_ = false;
}

void TCustomWSocket::SetProto(const std::string& Value) {
  const std::string text = Trim(Value);
  if (proto_assigned_ && text == proto_str_) return;
  if (state_ != wsClosed) return ReportError("Cannot change Proto if not closed");
  proto_str_ = text;
  proto_assigned_ = !text.empty();
  proto_resolved_ = false;
}

void TCustomWSocket::SetLocalAddr(const std::string& Value) {
  if (state_ != wsClosed) return ReportError("Cannot change LocalAddr if not closed");
  // Empty means any local address.
  local_addr_ = Value.empty() ? "0.0.0.0" : Value;
}

void TCustomWSocket::SetLocalPort(const std::string& Value) {
  if (state_ != wsClosed) return ReportError("Cannot change LocalPort if not closed");
  local_port_str_ = Value;
  local_port_resolved_ = false;
}

void TCustomWSocket::SetSendFlags(TSocketSendFlags Value) {
  if (Value != wsSendNormal && Value != wsSendUrgent) return ReportError("Invalid SendFlags");
  // Urgent maps to the out-of-band send flag and normal to 0.
  send_flags_ = Value == wsSendUrgent ? winsock::kMsgOob : 0;
}

// Defaults and state.

void TCustomWSocket::ResetToDefaults() {
  sin_ = winsock::TSockAddrIn{};
  addr_family_ = winsock::kAfInet;
  port_assigned_ = false;
  port_resolved_ = false;
  addr_assigned_ = false;
  addr_resolved_ = false;
  proto_resolved_ = false;
  local_port_resolved_ = false;
  proto_assigned_ = true;
  proto_ = winsock::kIpProtoTcp;
  proto_str_ = "tcp";
  socket_type_ = winsock::kSockStream;
  local_port_str_ = "0";
  local_addr_ = "0.0.0.0";
  linger_on_off_ = wsLingerOn;
  linger_timeout_ = 0;
  handle_ = winsock::kInvalidSocket;
  selected_events_ = 0;
  state_ = wsClosed;
  all_sent_ = true;
  sent_notice_posted_ = false;
  sends_gone_out_ = 0;
  send_data_owed_ = 0;  // what an ended session handed over is no longer told
  paused_ = false;
  read_count_ = 0;
  close_invoked_ = false;
  flush_timeout_ = 60;
  // Each reset gives a new session number; the SOCKS layer saves it before raising an event and
  // stops if it has changed.
  ++session_;
}

void TCustomWSocket::ChangeState(TSocketState NewState) {
  const TSocketState old = state_;
  state_ = NewState;
  // A socket being destroyed tells nobody: its owner may be half gone.
  if (!destroying_) FireChangeState(old, NewState);
}

// The hidden window and its messages.

void TCustomWSocket::CreateNotifyWindow() {
  window_ = AllocateHiddenWindow([this](TMessage& Msg) {
    // Every message runs with the object marked in use, so a free that a handler asks for waits
    // until the handler returns.
    TInUse busy(this, true);
    HandleWindowMessage(Msg);
  });
  if (window_ == 0) ReportError("Cannot create a hidden window for TWSocket");
}

void TCustomWSocket::DestroyNotifyWindow() {
  if (window_ == 0) return;
  ReleaseHiddenWindow(window_);
  window_ = 0;
}

winsock::TNoticePost TCustomWSocket::Poster() const {
  // The lambda copies the window handle and does not refer to the object.
  return [window = window_](unsigned message, uintptr_t wparam, intptr_t lparam) {
    PostMessage(window, message, wparam, lparam);
  };
}

bool TCustomWSocket::Select(long Events) {
  selected_events_ = Events;
  return winsock::WSAAsyncSelect(handle_, Poster(), WM_ASYNCSELECT, Events) == 0;
}

void TCustomWSocket::HandleWindowMessage(TMessage& Msg) {
  try {
    switch (Msg.Msg) {
      case WM_ASYNCSELECT:
        HandleSocketNotice(Msg);
        break;
      case WM_ASYNCGETHOSTBYNAME:
        HandleLookupDone(Msg, false);
        break;
      case WM_ASYNCGETHOSTBYADDR:
        HandleLookupDone(Msg, true);
        break;
      case WM_CLOSE_DELAYED:
        Close();
        break;
      case WM_WSOCKET_RELEASE:
        Release();
        break;
      case WM_TRIGGER_EXCEPTION:
        // Thrown on purpose, to exercise the handler-exception path below.
        throw ESocketException("Test exception in WSocket");
      default:
        break;
    }
  } catch (const Exception& e) {
    HandleHandlerException(e);
  }
}

void TCustomWSocket::PostClose() { PostMessage(window_, WM_CLOSE_DELAYED, 0, 0); }

void TCustomWSocket::PostFree() { PostMessage(window_, WM_WSOCKET_RELEASE, 0, 0); }

// Runs inside the release message, so the end of that message frees the
// object when nothing else of it runs.
void TCustomWSocket::Release() { free_pending_ = true; }

TCustomWSocket::TInUse::TInUse(TCustomWSocket* Socket, bool FreesAtEnd)
    : socket_(Socket), frees_at_end_(FreesAtEnd) {
  ++socket_->in_use_;
}

TCustomWSocket::TInUse::~TInUse() {
  // Only the outermost use acts, and only when a free is pending.
  if (--socket_->in_use_ > 0 || !socket_->free_pending_) return;
  if (frees_at_end_) {
    // With FreesAtEnd, as around window messages, the object is deleted here.
    delete socket_;
  } else {
    // The call of the program that fired the event may go on with the object.
    socket_->free_pending_ = false;
    socket_->PostFree();
  }
}

void TCustomWSocket::ProcessWaitingMessages() {
  if (multi_threaded_)
    PumpMessages();
  else
    Application().ProcessMessages();
}

void TCustomWSocket::PumpMessages() {
  // The platform's loop runs the calling thread's messages; the end of the
  // application stands for a quit message.
  Application().ProcessMessages();
  // terminated_ ends WaitForFlag's wait when the application finishes.
  if (Application().Terminated()) terminated_ = true;
}

// Errors.

void TCustomWSocket::ReportWinsockError(const std::string& FunctionName) {
  const int error = winsock::WSAGetLastError();
  const std::string text =
      "Error " + std::to_string(error) + " in function " + FunctionName + "\r\n" + WinsockErrorText(error);
  // Reset and not-connected errors mark the session as lost before the report.
  if (error == winsock::WSAECONNRESET || error == winsock::WSAENOTCONN) SessionLost(static_cast<uint16_t>(error));
  // Set before ReportError, so a caller that catches the exception, such as SendBytes, still sees
  // the code.
  last_error_ = error;
  ReportError(text);
}

void TCustomWSocket::ReportError(const std::string& Msg) {
  // With OnError set, its handler runs and nothing is thrown; the message text goes only into the
  // exception.
  if (OnError)
    FireError();
  else
    throw ESocketException(Msg);
}

void TCustomWSocket::HandleHandlerException(const Exception& E) {
  // OnBgException may clear can_close to keep the socket open; otherwise HardClose follows.
  bool can_close = true;
  // What fails here goes to the application's report, and the socket is
  // still aborted.
  try {
    Raise(OnBgException, std::cref(E), std::ref(can_close));
  } catch (const std::exception& e) {
    Application().HandleException(e);
  }
  if (!can_close) return;
  try {
    HardClose();
  } catch (const std::exception& e) {
    Application().HandleException(e);
  }
}

// Events.

bool TCustomWSocket::FireDataAvailable(uint16_t Error) { return Raise(OnDataAvailable, Error); }

void TCustomWSocket::FireSessionAvailable(uint16_t Error) { Raise(OnSessionAvailable, Error); }

void TCustomWSocket::FireSessionConnected(uint16_t Error) { Raise(OnSessionConnected, Error); }

void TCustomWSocket::FireSessionClosed(uint16_t Error) { Raise(OnSessionClosed, Error); }

void TCustomWSocket::FireDataSent(uint16_t Error) { Raise(OnDataSent, Error); }

// ChangeState calls this for every state change except while the object is being destroyed.
void TCustomWSocket::FireChangeState(TSocketState OldState, TSocketState NewState) {
  Raise(OnChangeState, OldState, NewState);
}

void TCustomWSocket::FireDnsLookupDone(uint16_t Error) { Raise(OnDnsLookupDone, Error); }

void TCustomWSocket::FireError() { Raise(OnError); }
