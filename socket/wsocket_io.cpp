#include <algorithm>
#include <chrono>
#include <climits>

#include "platform/messages/pumped_wait.h"
#include "socket/flag_scope.h"
#include "socket/wsocket.h"

using namespace winsock;

namespace {
constexpr int kWaitSliceMs = 100;
// How long one read notice may keep receiving before the message loop gets
// its turn again: data that never stops coming must not starve its timers.
constexpr auto kReceiveSlice = std::chrono::milliseconds(20);

int Unread(const TBuffer& block) {
  int len = 0;
  block.UnreadPart(len);
  return len;
}

// The notice Send posts to itself: a bit beside Winsock's event bits, so it
// is told apart from the write notice of the descriptor.
constexpr int kFdSentWhole = 1 << 15;
}  // namespace

// Notices. Each step runs only while the session it was meant for lasts: a
// handler may close the socket, or close it and connect again.

void TCustomWSocket::HandleSocketNotice(const TMessage& Msg) {
  if (Msg.WParam != static_cast<uintptr_t>(handle_) || handle_ == kInvalidSocket || paused_) return;
  if (!WSANoticeIsCurrent(handle_, Msg.LParam)) return;  // left over from a closed descriptor
  const int event = WSAGetSelectEvent(Msg.LParam);
  const auto error = static_cast<uint16_t>(WSAGetSelectError(Msg.LParam));
  const unsigned session = session_;

  if ((event & kFdConnect) && state_ != wsConnected) {
    ChangeState(wsConnected);
    FireSessionConnected(error);
    if (session_ != session) return;
    if (error != 0) return Close();
  }
  if (event & kFdRead) {
    if (state_ != wsConnected) {
      ChangeState(wsConnected);
      FireSessionConnected(error);
      if (session_ != session) return;
    }
    ReceiveLoop(error, component_options_, false);
    if (session_ != session) return;
  }
  if (event & kFdWrite) {
    TryToSend();
    if (session_ != session) return;
    if (all_sent_) FireDataSent(error);
    if (session_ != session) return;
  }
  if (event & kFdSentWhole) {
    DataSentForSends();
    if (session_ != session) return;
  }
  if (event & kFdAccept) {
    FireSessionAvailable(error);
    if (session_ != session) return;
  }
  if ((event & kFdClose) && state_ != wsConnecting) {
    // The peer has closed: what waits is all there will be, so all of it goes now.
    ReceiveLoop(0, component_options_ & ~wsoNoReceiveLoop, true);
    if (session_ != session) return;
    SessionLost(error);
  }
}

void TCustomWSocket::ReceiveLoop(uint16_t Error, TWSocketOptions Options, bool UntilDrained) {
  const unsigned session = session_;
  const auto slice_end = std::chrono::steady_clock::now() + kReceiveSlice;
  for (;;) {
    last_error_ = 0;
    const unsigned calls_before = receive_calls_;
    const unsigned socket_receives_before = socket_receives_;
    if (!FireDataAvailable(Error)) {
      // Nobody takes the data: drop it so that notices keep coming.
      char discard[1024];
      if (RecvRaw(discard, sizeof discard, 0) < 0) {
        last_error_ = WSAGetLastError();
        if (last_error_ == WSAEWOULDBLOCK) {
          last_error_ = 0;
          break;
        }
      }
    }
    if ((Options & wsoNoReceiveLoop) || last_error_ != 0 || session_ != session) break;
    unsigned long waiting = 0;
    if (ioctlsocket(handle_, kFionRead, &waiting) != 0) {
      last_error_ = WSAGetLastError();
      break;
    }
    // A handler that left the data waiting is called again on its next
    // notice, which its next receive brings, instead of in an endless loop.
    if ((waiting == 0 && !HasHeldData()) || receive_calls_ == calls_before) break;
    // A receive from the socket re-armed its read notice, which brings the
    // rest at the loop's next turn.
    if (!UntilDrained && socket_receives_ != socket_receives_before && std::chrono::steady_clock::now() >= slice_end)
      break;
  }
}

// Receiving.

int TCustomWSocket::RecvRaw(void* Buffer, int Size, int Flags) {
  ++receive_calls_;
  ++socket_receives_;
  return winsock::recv(handle_, Buffer, Size, Flags);
}

int TCustomWSocket::RecvFromRaw(TSocket Handle, void* Buffer, int Size, int Flags, TSockAddrIn& From) {
  ++receive_calls_;
  ++socket_receives_;
  return winsock::recvfrom(Handle, Buffer, Size, Flags, &From);
}

int TCustomWSocket::Receive(void* Buffer, int Size) {
  const int result = RecvRaw(Buffer, Size, 0);
  if (result < 0)
    last_error_ = WSAGetLastError();
  else
    read_count_ += result;
  return result;
}

int TCustomWSocket::ReceiveDatagram(void* Buffer, int Size, TSockAddrIn& From) {
  const int result = RecvFromRaw(handle_, Buffer, Size, 0, From);
  if (result < 0)
    last_error_ = WSAGetLastError();
  else
    read_count_ += result;
  return result;
}

std::string TCustomWSocket::ReceiveText() {
  int size = RcvdCount();
  if (size < 0) return "";
  if (size == 0) size = 255;
  std::string text(static_cast<size_t>(size), '\0');
  const int got = Receive(text.data(), size);
  if (got < 1) return "";
  text.resize(static_cast<size_t>(got));
  return text;
}

int TCustomWSocket::PendingCount() {
  unsigned long waiting = 0;
  if (ioctlsocket(handle_, kFionRead, &waiting) != 0) {
    ReportWinsockError("ioctlSocket");
    return -1;
  }
  return static_cast<int>(waiting);
}

// The send queue.

void TCustomWSocket::QueueData(const void* Data, int Len) {
  auto bytes = static_cast<const uint8_t*>(Data);
  while (Len > 0) {
    const int stored = send_queue_.Empty() ? 0 : send_queue_.Back().Append(bytes, Len);
    if (stored == 0) {
      send_queue_.PushBack();
      continue;
    }
    bytes += stored;
    Len -= stored;
  }
}

int TCustomWSocket::Send(const void* Data, int Len) {
  if (state_ != wsConnected) {
    WSASetLastError(WSAENOTCONN);
    ReportWinsockError("Send");
    return -1;
  }
  all_sent_ = false;
  const int result = Len <= 0 ? 0 : Len;
  const unsigned session = session_;
  if (result > 0 && socket_type_ == kSockStream && handle_ != kInvalidSocket) {
    if (!NothingQueued()) {
      // Queued behind what waits before any of it goes: the sending below
      // tells OnSendData, whose handler's own sends must come after these.
      QueueData(Data, result);
      TryToSend();
      if (session_ != session) return result;  // the connection broke and closed
    } else {
      // Nothing waits: the bytes go to Winsock straight from the caller, and
      // only what it does not take is copied into the queue, to follow at
      // the write notice.
      const int taken = std::max(HandOver(Data, result), 0);
      if (session_ != session) return result;
      QueueData(static_cast<const uint8_t*>(Data) + taken, result - taken);
      all_sent_ = taken == result;
      // Told once the rest is queued: a handler that sends again goes behind it.
      if (taken > 0) TellSent(taken);
      if (session_ != session) return result;
    }
  } else {
    QueueData(Data, Len);
    TryToSend();
    if (session_ != session) return result;
  }
  // OnDataSent fires from the message loop, never inside Send; one posted
  // notice stands for every send that went out whole since it was posted.
  if (all_sent_) {
    ++sends_gone_out_;
    if (!sent_notice_posted_) {
      sent_notice_posted_ = true;
      PostMessage(window_, WM_ASYNCSELECT, handle_, WSAMakeSelectNotice(handle_, kFdSentWhole, 0));
    }
  }
  return result;
}

void TCustomWSocket::DataSentForSends() {
  // Cleared first: a handler that sends and then waits gets its own notice.
  sent_notice_posted_ = false;
  const unsigned session = session_;
  TryToSend();
  // A handler that closes ends the count with the session.
  while (sends_gone_out_ > 0 && session_ == session) {
    if (!all_sent_) {  // a later send still waits: its write notice tells
      sends_gone_out_ = 0;
      break;
    }
    --sends_gone_out_;
    FireDataSent(0);
  }
}

int TCustomWSocket::SendText(const std::string& Text) {
  return Text.empty() ? 0 : Send(Text.data(), static_cast<int>(Text.size()));
}

int TCustomWSocket::SendDatagram(const TSockAddrIn& Dest, const void* Data, int Len) {
  const int result = winsock::sendto(handle_, Data, Len, send_flags_, Dest);
  if (result > 0) TellSent(result);
  return result;
}

int TCustomWSocket::SendBlock(const void* Data, int Len) {
  return socket_type_ == kSockDgram ? winsock::sendto(handle_, Data, Len, send_flags_, sin_)
                                    : winsock::send(handle_, Data, Len, send_flags_);
}

void TCustomWSocket::TryToSend() {
  if (handle_ == kInvalidSocket) return;
  const unsigned session = session_;
  for (;;) {
    while (send_queue_.Count() > 1 && Unread(send_queue_.Front()) == 0) send_queue_.PopFront();
    if (NothingQueued()) {  // nothing was ever queued, or all of it went
      all_sent_ = true;
      return;
    }
    int len = 0;
    int count;
    if (socket_type_ == kSockStream && send_queue_.Count() > 1) {
      // The blocks go to Winsock together, as many as one call takes; the
      // kernel may join them with what follows.
      TWSABuf buffers[kMaxWSABufs];
      int used = 0;
      for (size_t i = 0; i < send_queue_.Count() && used < kMaxWSABufs; ++i) {
        const uint8_t* data = send_queue_.At(i).UnreadPart(buffers[used].len);
        buffers[used].buf = data;
        len += buffers[used++].len;
      }
      count = HandOverBlocks(buffers, used, send_queue_.Count() > static_cast<size_t>(used));
    } else {
      const uint8_t* data = send_queue_.Front().UnreadPart(len);
      count = HandOver(data, len);
    }
    if (count <= 0) return;
    for (int left = count; left > 0;) {
      left -= send_queue_.Front().Consume(left);
      if (send_queue_.Count() > 1 && Unread(send_queue_.Front()) == 0) send_queue_.PopFront();
    }
    // Told once the queue is in order again: the handler may send or close.
    TellSent(count);
    if (session_ != session || count < len) return;
  }
}

void TCustomWSocket::TellSent(int Count) {
  send_data_owed_ += Count;
  // A send from the handler is told when the handler has returned, by the
  // call that raised it: streaming from OnSendData does not nest.
  if (telling_sent_) return;
  TFlagScope telling(telling_sent_);
  while (send_data_owed_ > 0) {
    const int count = static_cast<int>(std::min<int64_t>(send_data_owed_, INT_MAX));
    send_data_owed_ -= count;
    Raise(OnSendData, count);
  }
}

bool TCustomWSocket::NothingQueued() {
  return send_queue_.Empty() || (send_queue_.Count() == 1 && Unread(send_queue_.Front()) == 0);
}

int TCustomWSocket::HandOver(const void* Data, int Len) {
  const int count = SendBlock(Data, Len);
  return count >= 0 ? count : SendFailed();
}

int TCustomWSocket::HandOverBlocks(const TWSABuf* Buffers, int Count, bool MoreFollows) {
  const int count = WSASend(handle_, Buffers, Count, send_flags_ | (MoreFollows ? kMsgMore : 0));
  return count >= 0 ? count : SendFailed();
}

int TCustomWSocket::SendFailed() {
  const int error = WSAGetLastError();
  unsigned long waiting = 0;
  if (error == WSAECONNRESET && ioctlsocket(handle_, kFionRead, &waiting) == 0 && waiting > 0) {
    // What the peer said before it reset (a refusal, say) is still to be
    // read: the close notice delivers it first, as when the reset comes on
    // the read side.
    PostMessage(window_, WM_ASYNCSELECT, handle_, WSAMakeSelectNotice(handle_, kFdClose, error));
  } else if (error == WSAEINVAL || error == WSAENOTSOCK || error == WSAECONNABORTED || error == WSAECONNRESET ||
      error == WSAENOTCONN) {
    CloseSocketHandle(true, static_cast<uint16_t>(error));
  } else if (error != WSAEWOULDBLOCK) {
    ReportWinsockError("TryToSend failed");
  }
  return -1;
}

void TCustomWSocket::ClearSendQueue() {
  send_queue_.Clear();
}

void TCustomWSocket::DrainSendQueue() {
  TInUse busy(this, true);
  while (handle_ != kInvalidSocket && !all_sent_) {
    TryToSend();
    // The write notice goes on sending; wake for it instead of spinning.
    if (PumpedWait([this] { return handle_ == kInvalidSocket || all_sent_; }, kWaitSliceMs) ==
        TWaitResult::wrTerminated)
      break;
  }
}

void TCustomWSocket::AwaitPeerClose() {
  TInUse busy(this, true);
  while (handle_ != kInvalidSocket && state_ != wsClosed) {
    unsigned long waiting = 0;
    if (ioctlsocket(handle_, kFionRead, &waiting) != 0) break;
    if (waiting > 0) FireDataAvailable(0);
    if (handle_ == kInvalidSocket) break;
    char probe;
    if (RecvRaw(&probe, 0, 0) < 0) {
      last_error_ = WSAGetLastError();
      if (last_error_ != WSAEWOULDBLOCK) break;
    }
    if (PumpedWait([this] { return handle_ == kInvalidSocket || state_ == wsClosed; }, kWaitSliceMs) ==
        TWaitResult::wrTerminated)
      break;
  }
}
