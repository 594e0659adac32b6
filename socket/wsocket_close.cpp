#include "socket/wsocket.h"

using namespace winsock;

void TCustomWSocket::Close() { CloseSocketHandle(true, 0); }

bool TCustomWSocket::CloseHandle(bool Shut) {
  if (Shut) {
    ShutdownHandle(kSdSend);
    // Lingering on for 0 seconds would reset the connection and drop what the
    // kernel still holds of the data already sent: an orderly close keeps it.
    if (linger_on_off_ == wsLingerOn && linger_timeout_ == 0) {
      const TLinger graceful{0, 0};
      winsock::setsockopt(handle_, kSolSocket, kSoLinger, &graceful, sizeof graceful);
    }
  }
  // Closed once: an unloaded Winsock counts as closed.
  const bool closed = winsock::closesocket(handle_) == 0 || WSAGetLastError() == WSANOTINITIALISED;
  handle_ = kInvalidSocket;
  return closed;
}

// The defaults come back before OnSessionClosed, so its handler may connect
// again, whichever side closed.
void TCustomWSocket::CloseSocketHandle(bool Shut, uint16_t Error) {
  if (handle_ == kInvalidSocket) {
    if (state_ != wsClosed) {
      ChangeState(wsClosed);
      ResetToDefaults();
    }
    return;
  }
  if (state_ == wsClosed) return;
  if (!CloseHandle(Shut) && !destroying_) return ReportWinsockError("Disconnect (closesocket)");
  const unsigned session = session_;
  ChangeState(wsClosed);
  if (session_ != session) return;  // its handler connected again
  const bool fire = !destroying_ && !close_invoked_;
  ResetToDefaults();
  if (fire) FireSessionClosed(Error);
}

void TCustomWSocket::SessionLost(uint16_t Error) {
  const TSocketState old = state_;
  const bool fire = !destroying_ && !close_invoked_ && old != wsClosed;
  if (handle_ != kInvalidSocket) CloseHandle(true);
  ResetToDefaults();
  if (fire) {
    const unsigned session = session_;
    FireSessionClosed(Error);
    if (session_ != session) return;  // the handler connected again
  }
  if (old != wsClosed && !destroying_) FireChangeState(old, wsClosed);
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
