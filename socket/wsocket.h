#pragma once

// The asynchronous socket component: one Winsock socket and one hidden
// window. Readiness and name look-ups arrive as messages to that window, so
// every event fires from the message loop and no operation blocks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages/component.h"
#include "platform/messages/hidden_window.h"
#include "platform/winsock/winsock.h"
#include "socket/socket_exception.h"
#include "socket/send_queue.h"

enum TSocketState { wsInvalidState, wsOpened, wsBound, wsConnecting, wsConnected, wsAccepting, wsListening, wsClosed };
enum TSocketSendFlags { wsSendNormal, wsSendUrgent };
enum TSocketLingerOnOff { wsLingerOff, wsLingerOn, wsLingerNoSet };

// ComponentOptions is a set of these bits.
enum TWSocketOption : unsigned { wsoNoReceiveLoop = 1u << 0, wsoTcpNoDelay = 1u << 1 };
using TWSocketOptions = unsigned;

using TDataAvailable = std::function<void(TObject* Sender, uint16_t Error)>;
using TDataSent = TDataAvailable;
using TSessionClosed = TDataAvailable;
using TSessionAvailable = TDataAvailable;
using TSessionConnected = TDataAvailable;
using TDnsLookupDone = TDataAvailable;
using TSendData = std::function<void(TObject* Sender, int BytesSent)>;
using TChangeState = std::function<void(TObject* Sender, TSocketState OldState, TSocketState NewState)>;
using TBgExceptionEvent = std::function<void(TObject* Sender, const Exception& E, bool& CanClose)>;

// Messages of the socket's hidden window.
constexpr unsigned WM_ASYNCSELECT = WM_USER + 1;
constexpr unsigned WM_ASYNCGETHOSTBYNAME = WM_USER + 2;
constexpr unsigned WM_ASYNCGETHOSTBYADDR = WM_USER + 3;
constexpr unsigned WM_CLOSE_DELAYED = WM_USER + 4;
constexpr unsigned WM_WSOCKET_RELEASE = WM_USER + 5;
constexpr unsigned WM_TRIGGER_EXCEPTION = WM_USER + 6;

class TCustomWSocket : public TComponent {
 public:
  explicit TCustomWSocket(TComponent* Owner = nullptr);
  ~TCustomWSocket() override;

  // Properties. The address, port, protocol and local ones change only
  // while the socket is closed, and each close restores their defaults.
  const std::string& Addr() const { return addr_; }
  void SetAddr(const std::string& Value);
  const std::string& Port() const { return port_str_; }
  virtual void SetPort(const std::string& Value);
  const std::string& Proto() const { return proto_str_; }
  virtual void SetProto(const std::string& Value);
  const std::string& LocalAddr() const { return local_addr_; }
  void SetLocalAddr(const std::string& Value);
  const std::string& LocalPort() const { return local_port_str_; }
  void SetLocalPort(const std::string& Value);
  virtual std::string PeerAddr();
  virtual std::string GetPeerPort();
  std::string PeerPort() { return GetPeerPort(); }
  const std::string& DnsResult() const { return dns_result_; }
  const std::vector<std::string>& DnsResultList() const { return dns_result_list_; }
  TSocketState State() const { return state_; }
  // 64 bits: one connection may well bring more than 2 GiB.
  int64_t ReadCount() const { return read_count_; }
  int RcvdCount() { return PendingCount(); }
  int LastError() const { return last_error_; }
  bool MultiThreaded() const { return multi_threaded_; }
  void SetMultiThreaded(bool Value) { multi_threaded_ = Value; }
  bool MultiCast() const { return multi_cast_; }
  void SetMultiCast(bool Value) { multi_cast_ = Value; }
  const std::string& MultiCastAddrStr() const { return multi_cast_addr_str_; }
  void SetMultiCastAddrStr(const std::string& Value) { multi_cast_addr_str_ = Value; }
  int MultiCastIpTTL() const { return multi_cast_ip_ttl_; }
  void SetMultiCastIpTTL(int Value) { multi_cast_ip_ttl_ = Value; }
  bool ReuseAddr() const { return reuse_addr_; }
  void SetReuseAddr(bool Value) { reuse_addr_ = Value; }
  TWSocketOptions ComponentOptions() const { return component_options_; }
  void SetComponentOptions(TWSocketOptions Value) { component_options_ = Value; }
  int FlushTimeout() const { return flush_timeout_; }
  void SetFlushTimeout(int Value) { flush_timeout_ = Value; }
  TSocketSendFlags SendFlags() const { return send_flags_ == 1 ? wsSendUrgent : wsSendNormal; }
  void SetSendFlags(TSocketSendFlags Value);
  TSocketLingerOnOff LingerOnOff() const { return linger_on_off_; }
  void SetLingerOnOff(TSocketLingerOnOff Value) { linger_on_off_ = Value; }
  int LingerTimeout() const { return linger_timeout_; }
  void SetLingerTimeout(int Value) { linger_timeout_ = Value; }

  TDataAvailable OnDataAvailable;
  TDataSent OnDataSent;
  TSendData OnSendData;
  TSessionClosed OnSessionClosed;
  TSessionAvailable OnSessionAvailable;
  TSessionConnected OnSessionConnected;
  TChangeState OnChangeState;
  TDnsLookupDone OnDnsLookupDone;
  TNotifyEvent OnError;
  TBgExceptionEvent OnBgException;

  // Client and server side.
  virtual void Connect();
  virtual void Listen();
  virtual winsock::TSocket Accept();
  virtual void Dup(winsock::TSocket Handle);

  // Sending goes through the send queue and never blocks.
  void QueueData(const void* Data, int Len);
  virtual int Send(const void* Data, int Len);
  virtual int SendText(const std::string& Text);
  virtual int SendDatagram(const winsock::TSockAddrIn& Dest, const void* Data, int Len);
  virtual void DrainSendQueue();

  virtual int Receive(void* Buffer, int Size);
  virtual std::string ReceiveText();
  virtual int ReceiveDatagram(void* Buffer, int Size, winsock::TSockAddrIn& From);

  // A dotted address is done before the call returns, and so is an IPv6
  // address, refused with WSAEAFNOSUPPORT; a name is looked up meanwhile.
  virtual void DnsLookup(const std::string& HostName);
  virtual void ReverseDnsLookup(const std::string& Address);
  virtual void CancelLookup();

  virtual void Close();
  virtual void HardClose();
  // Close or free from the message loop, after the handler that asks has returned.
  virtual void PostClose();
  virtual void PostFree();
  virtual void ShutdownHandle(int How);
  virtual void AwaitPeerClose();
  virtual void SuspendEvents();
  virtual void ResumeEvents();

  virtual int GetPeerName(winsock::TSockAddrIn& Name);
  virtual int LocalSockAddr(winsock::TSockAddrIn& Name);
  virtual std::string LocalPortText();
  virtual std::string LocalAddrText();

  virtual void ProcessWaitingMessages();
  // The socket's own message loop, for a socket that lives in a thread of its own.
  void PumpMessages();
  bool Terminated() const { return terminated_; }

  HWND Handle() const { return window_; }

 protected:
  virtual void HandleWindowMessage(TMessage& Msg);
  virtual void CreateNotifyWindow();
  virtual void DestroyNotifyWindow();
  virtual void ResetToDefaults();
  virtual void CloseSocketHandle(bool Shut, uint16_t Error);
  virtual int PendingCount();
  virtual void BindLocal();
  // One send (sendto for datagrams); its caller raises OnSendData.
  virtual int SendBlock(const void* Data, int Len);
  virtual void ReportError(const std::string& Msg);
  virtual void HandleHandlerException(const Exception& E);
  virtual bool FireDataAvailable(uint16_t Error);
  virtual void FireSessionAvailable(uint16_t Error);
  virtual void FireSessionConnected(uint16_t Error);
  virtual void FireSessionClosed(uint16_t Error);
  virtual void FireDataSent(uint16_t Error);
  virtual void FireChangeState(TSocketState OldState, TSocketState NewState);
  virtual void FireDnsLookupDone(uint16_t Error);
  virtual void FireError();
  virtual int RecvRaw(void* Buffer, int Size, int Flags);
  virtual int RecvFromRaw(winsock::TSocket Handle, void* Buffer, int Size, int Flags, winsock::TSockAddrIn& From);
  // Bytes a layer above holds that the socket no longer counts as waiting.
  virtual bool HasHeldData() const { return false; }

  // Marks the object in use: by a message, a wait or an event handler. A free
  // asked for meanwhile (PostFree) runs once nothing of the object runs any
  // more: at the end of the outermost message or wait, or, when the outermost
  // is an event fired from a call of the program, from the message loop.
  class TInUse {
   public:
    TInUse(TCustomWSocket* Socket, bool FreesAtEnd);
    ~TInUse();
    TInUse(const TInUse&) = delete;
    TInUse& operator=(const TInUse&) = delete;

   private:
    TCustomWSocket* socket_;
    bool frees_at_end_;
  };

  // Calls an event handler, when one is set, with the object marked in use.
  template <class Event, class... Args>
  bool Raise(const Event& Handler, Args... Arguments) {
    if (!Handler) return false;
    TInUse busy(this, false);
    Handler(this, Arguments...);
    return true;
  }

  void ChangeState(TSocketState NewState);
  void ReportWinsockError(const std::string& FunctionName);
  void ApplyLinger();
  bool ResolveDestination(bool Listening);
  void TryToSend();
  // True when no byte waits in the send queue.
  bool NothingQueued();
  // Hand bytes to Winsock: the count it took, or -1 when it took none
  // (would block, or the connection broke and the socket closed). The
  // caller raises OnSendData once its queue is in order.
  int HandOver(const void* Data, int Len);
  int HandOverBlocks(const winsock::TWSABuf* Buffers, int Count, bool MoreFollows);
  int SendFailed();
  // Raises OnSendData for bytes handed to Winsock; one raised inside its own
  // handler waits for that handler's return, and counts are added meanwhile.
  void TellSent(int Count);
  void ClearSendQueue();
  // Fires OnDataAvailable while data waits and the handler takes it; a read
  // notice's loop gives the message loop its turn after a slice of time.
  void ReceiveLoop(uint16_t Error, TWSocketOptions Options, bool UntilDrained);
  bool Select(long Events);
  winsock::TNoticePost Poster() const;

  // Session.
  winsock::TSocket handle_ = winsock::kInvalidSocket;
  winsock::TSocket accepted_ = winsock::kInvalidSocket;
  TSocketState state_ = wsClosed;
  HWND window_ = 0;
  int last_error_ = 0;
  std::string dns_result_;
  std::vector<std::string> dns_result_list_;
  int lookup_handle_ = 0;

  // Where to connect or listen: texts, and what they resolved to.
  std::string addr_;
  bool addr_assigned_ = false;
  bool addr_resolved_ = false;
  int addr_family_ = winsock::kAfInet;
  std::string proto_str_ = "tcp";
  int proto_ = winsock::kIpProtoTcp;
  bool proto_assigned_ = true;
  bool proto_resolved_ = false;
  std::string port_str_;
  bool port_assigned_ = false;
  bool port_resolved_ = false;
  uint16_t port_number_ = 0;
  std::string local_port_str_ = "0";
  bool local_port_resolved_ = false;
  uint16_t local_port_number_ = 0;
  std::string local_addr_ = "0.0.0.0";
  int socket_type_ = winsock::kSockStream;
  winsock::TSockAddrIn sin_;  // destination; Accept puts the peer here

  // Send queue.
  static constexpr int kSendBlockSize = 1460;
  TSendQueue send_queue_{kSendBlockSize};
  int send_flags_ = 0;
  bool all_sent_ = true;

  TSocketLingerOnOff linger_on_off_ = wsLingerOn;
  int linger_timeout_ = 0;
  int64_t read_count_ = 0;
  bool paused_ = false;
  bool close_invoked_ = false;
  int flush_timeout_ = 60;
  bool multi_threaded_ = false;
  bool multi_cast_ = false;
  std::string multi_cast_addr_str_;
  int multi_cast_ip_ttl_ = 1;
  bool reuse_addr_ = false;
  TWSocketOptions component_options_ = 0;
  bool terminated_ = false;
  long selected_events_ = 0;
  bool destroying_ = false;
  unsigned receive_calls_ = 0;  // tells the receive loop whether a handler read
  unsigned socket_receives_ = 0;  // the reads of those that went to the descriptor
  // Changes whenever a session starts or ends: code that fired an event
  // compares it to learn whether the handler closed or reconnected.
  unsigned session_ = 0;

 private:
  void HandleSocketNotice(const TMessage& Msg);
  // Closes the descriptor; false when closesocket failed (it is forgotten anyway).
  bool CloseHandle(bool Shut);
  // The connection ended under the socket (peer closed, reset): OnSessionClosed
  // comes first, then OnChangeState.
  void SessionLost(uint16_t Error);
  void DataSentForSends();
  void HandleLookupDone(const TMessage& Msg, bool Reverse);
  bool StopLookup();
  bool BeginLookup(bool Valid, const char* Invalid);
  void CheckLookupStarted(const std::string& Name);
  void Release();

  int in_use_ = 0;
  bool free_pending_ = false;  // PostFree arrived while in use
  bool sent_notice_posted_ = false;
  int sends_gone_out_ = 0;  // sends that went out whole, each owed an OnDataSent
  bool telling_sent_ = false;   // OnSendData's handler runs
  int64_t send_data_owed_ = 0;  // bytes handed over meanwhile, told when it returns
};
