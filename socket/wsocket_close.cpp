#include "socket/wsocket.h"

using namespace winsock;

void TCustomWSocket::Close() { CloseSocketHandle(true, 0); }

void TCustomWSocket::CloseSocketHandle(bool Shut, uint16_t Error) {
  if (handle_ == kInvalidSocket) {
    if (state_ != wsClosed) {
      ChangeState(wsClosed);
      ResetToDefaults();
    }
    return;
  }
  if (state_ == wsClosed) return;
  if (Shut) {
    ShutdownHandle(kSdSend);
    // Lingering on for 0 seconds would reset the connection and drop what the
    // kernel still holds of the data already sent: an orderly close keeps it.
    if (linger_on_off_ == wsLingerOn && linger_timeout_ == 0) {
      const TLinger graceful{0, 0};
      winsock::setsockopt(handle_, kSolSocket, kSoLinger, &graceful, sizeof graceful);
    }
  }
  // Closed once: a failure other than an unloaded Winsock is reported.
  if (winsock::closesocket(handle_) != 0 && WSAGetLastError() != WSANOTINITIALISED) {
    handle_ = kInvalidSocket;
    return ReportWinsockError("Disconnect (closesocket)");
  }
  handle_ = kInvalidSocket;
  ChangeState(wsClosed);
  if (!destroying_ && !close_invoked_) {
    close_invoked_ = true;
    FireSessionClosed(Error);
  }
  try {
    ResetToDefaults();
  } catch (...) {
  }
}

void TCustomWSocket::HardClose() {
  CancelLookup();
  ClearSendQueue();
  if (state_ == wsConnected && proto_ == kIpProtoTcp) {
    linger_on_off_ = wsLingerOff;
    ApplyLinger();
  }
  CloseSocketHandle(false, 0);
}

void TCustomWSocket::ShutdownHandle(int How) {
  if (handle_ != kInvalidSocket) winsock::shutdown(handle_, How);
}

void TCustomWSocket::SuspendEvents() {
  paused_ = true;
  winsock::WSAAsyncSelect(handle_, Poster(), 0, 0);
}

void TCustomWSocket::ResumeEvents() {
  paused_ = false;
  winsock::WSAAsyncSelect(handle_, Poster(), WM_ASYNCSELECT, selected_events_);
}
