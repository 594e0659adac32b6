/*
 * Opens a session and reads back its addresses. Connect and Listen check that address, port and
 * protocol are assigned, resolve what is still unresolved, create the descriptor, set its options,
 * register window notices and move the state along; Accept and Dup take descriptors made
 * elsewhere. Each new descriptor increments session_, so code that fired an event can tell that a
 * new session has begun. Failures go through ReportError or ReportWinsockError and stop the
 * method, rather than being returned.
 */
#include "socket/winsock_binding.h"
#include "socket/wsocket.h"
#include "socket/wsocket_resolve.h"

using namespace winsock;

namespace {

// Connect asks for every notice; Listen leaves out the connect notice and Dup leaves out the
// accept notice.
constexpr long kConnectEvents = kFdRead | kFdWrite | kFdAccept | kFdConnect | kFdClose;  // 59
constexpr long kListenEvents = kFdRead | kFdWrite | kFdAccept | kFdClose;                // 43
constexpr long kDupEvents = kFdRead | kFdWrite | kFdConnect | kFdClose;                  // 51

// The value is passed by address together with its size; true only when setsockopt returns 0.
bool SetIntOption(TSocket s, int level, int option, int value) {
  return winsock::setsockopt(s, level, option, &value, sizeof value) == 0;
}

}  // namespace

// Resolves what is not resolved yet, in this order: protocol, port, local
// port (not for listening) and address. A failure is reported.
bool TCustomWSocket::ResolveDestination(bool Listening) {
  try {
    if (!proto_resolved_) {
      proto_ = WSocketResolveProto(proto_str_);
      // UDP gives a datagram socket, TCP gives a stream socket, and any other protocol gives a raw
      // socket, except that a listener always gets a stream socket.
      socket_type_ = proto_ == kIpProtoUdp ? kSockDgram
                     : proto_ == kIpProtoTcp || Listening ? kSockStream
                                                          : kSockRaw;
      proto_resolved_ = true;
    }
    // Each part is resolved once: its flag makes a second Connect skip it.
    if (!port_resolved_) {
      port_number_ = WSocketResolvePort(port_str_, proto_str_);
      sin_.sin_port = ToNetwork16(port_number_);
      port_resolved_ = true;
    }
    // Only the connecting side uses the local port; a listener binds to the destination in sin_.
    if (!Listening && !local_port_resolved_) {
      local_port_number_ = WSocketResolvePort(local_port_str_, proto_str_);
      local_port_resolved_ = true;
    }
    if (!addr_resolved_) {
      sin_.sin_addr = WSocketResolveHost(addr_);
      addr_resolved_ = true;
    }
  } catch (const Exception& e) {
    // The prefix names the caller; returning false stops it before any descriptor exists.
    ReportError((Listening ? "listen: " : "connect: ") + e.Message());
    return false;
  }
  return true;
}

void TCustomWSocket::Connect() {
  if (handle_ != kInvalidSocket && state_ != wsClosed) return ReportError("Connect: Socket already in use");
  // The checks come after this reset, so a missing setting is reported as a fresh error.
  last_error_ = 0;  // an error of an earlier session says nothing about this one
  if (!port_assigned_) return ReportError("Connect: No Port Specified");
  if (!addr_assigned_) return ReportError("Connect: No IP Address Specified");
  if (!proto_assigned_) return ReportError("Connect: No Protocol Specified");
  LoadWinsock();
  if (!ResolveDestination(false)) return;

  // Bytes left queued from an earlier session must not go out on this one.
  ClearSendQueue();
  handle_ = winsock::socket(addr_family_, socket_type_, proto_);
  if (handle_ == kInvalidSocket) return ReportWinsockError("Connect (socket)");
  // The session number changes before OnChangeState runs, so its handler already sees the new
  // session.
  ++session_;
  ChangeState(wsOpened);
  // A handler of OnChangeState may close the socket or change its state; then the connect goes no
  // further.
  if (state_ != wsOpened) {
    WSASetLastError(WSAEINVAL);
    return ReportWinsockError("Connect (Invalid operation in OnChangeState)");
  }

  if (socket_type_ == kSockDgram) {
    BindLocal();
    // The TTL is set only when it differs from 1.
    if (multi_cast_ && multi_cast_ip_ttl_ != 1 &&
        !SetIntOption(handle_, kIpProtoIp, kIpMulticastTtl, multi_cast_ip_ttl_))
      return ReportWinsockError("setsockopt(IP_MULTICAST_TTL)");
    // A destination that resolved to the all-ones address is a broadcast, so SO_BROADCAST is
    // required.
    if (sin_.sin_addr == kInAddrNone && !SetIntOption(handle_, kSolSocket, kSoBroadcast, 1))
      return ReportWinsockError("setsockopt(SO_BROADCAST)");
  } else {
    if (!SetIntOption(handle_, kSolSocket, kSoReuseAddr, 1)) return ReportWinsockError("setsockopt(SO_REUSEADDR)");
    if ((component_options_ & wsoTcpNoDelay) && !SetIntOption(handle_, kIpProtoTcp, kTcpNoDelay, 1))
      return ReportWinsockError("setsockopt(IPPROTO_TCP, TCP_NODELAY)");
    ApplyLinger();
    if (!SetIntOption(handle_, kSolSocket, kSoKeepAlive, 1)) return ReportWinsockError("setsockopt(SO_KEEPALIVE)");
    if (local_port_number_ != 0 || local_addr_ != "0.0.0.0") BindLocal();
  }

  // WSAAsyncSelect makes the descriptor non-blocking before connect is called, so connect returns
  // WSAEWOULDBLOCK and its result arrives later as a connect notice.
  if (!Select(kConnectEvents)) return ReportWinsockError("WSAAsyncSelect");

  // Datagrams have no handshake, so the session counts as connected at once.
  if (socket_type_ == kSockDgram) {
    ChangeState(wsConnected);
    FireSessionConnected(0);
    return;
  }
  if (winsock::connect(handle_, sin_) != 0 && WSAGetLastError() != WSAEWOULDBLOCK) {
    last_error_ = WSAGetLastError();
    return ReportWinsockError("Connect");
  }
  ChangeState(wsConnecting);
}

void TCustomWSocket::BindLocal() {
  TSockAddrIn local;
  local.sin_port = ToNetwork16(local_port_number_);
  local.sin_addr = WSocketResolveHost(local_addr_);
  // A failure is reported but not returned, so Connect carries on with the socket unbound.
  if (winsock::bind(handle_, local) != 0)
    return ReportError("winsock.bind failed, error #" + std::to_string(WSAGetLastError()));
  TSockAddrIn bound;
  if (winsock::getsockname(handle_, bound) != 0)
    return ReportError("winsock.getsockname failed, error #" + std::to_string(WSAGetLastError()));
  // Reads the bound port back, so a local port of "0" is replaced by the port the system chose.
  local_port_number_ = ToHost16(bound.sin_port);
  local_port_str_ = std::to_string(local_port_number_);
}

void TCustomWSocket::ApplyLinger() {
  if (linger_on_off_ == wsLingerNoSet) return;
  if (handle_ == kInvalidSocket) return ReportError("Cannot set linger option at this time");
  // The enum value serves as the on/off field: wsLingerOff is 0 and wsLingerOn is 1.
  const TLinger linger{linger_on_off_, linger_timeout_};
  if (winsock::setsockopt(handle_, kSolSocket, kSoLinger, &linger, sizeof linger) != 0)
    ReportWinsockError("setsockopt(SO_LINGER)");
}

void TCustomWSocket::Listen() {
  // The first missing setting wins, in this order: port, protocol, address.
  const char* missing = !port_assigned_    ? "listen: port not assigned"
                        : !proto_assigned_ ? "listen: protocol not assigned"
                        : !addr_assigned_  ? "listen: address not assigned"
                                           : nullptr;
  if (missing) {
    WSASetLastError(WSAEINVAL);
    return ReportWinsockError(missing);
  }
  LoadWinsock();
  if (!ResolveDestination(true)) return;

  ClearSendQueue();
  handle_ = winsock::socket(addr_family_, socket_type_, proto_);
  if (handle_ == kInvalidSocket) return ReportWinsockError("socket");
  ++session_;
  if (socket_type_ == kSockDgram && reuse_addr_ && !SetIntOption(handle_, kSolSocket, kSoReuseAddr, 1))
    return ReportWinsockError("setsockopt(SO_REUSEADDR)");
  if (winsock::bind(handle_, sin_) != 0) {
    // Not yet bound, so Close would keep the handle: let it go here.
    const int error = WSAGetLastError();
    winsock::closesocket(handle_);
    handle_ = kInvalidSocket;
    WSASetLastError(error);
    return ReportWinsockError("Bind");
  }
  ChangeState(wsBound);
  if (socket_type_ == kSockDgram && multi_cast_) {
    // The group is joined on any interface, given as address 0.
    const TIpMreq group{winsock::inet_addr(multi_cast_addr_str_), ToNetwork32(0)};
    if (winsock::setsockopt(handle_, kIpProtoIp, kIpAddMembership, &group, sizeof group) != 0)
      return ReportWinsockError("setsockopt(IP MULTICAST)");
  }
  if (socket_type_ == kSockStream) {
    // Allows up to 5 pending connections.
    if (winsock::listen(handle_, 5) != 0) return ReportWinsockError("Listen");
    ChangeState(wsListening);
  } else {
    // A datagram listener passes through wsListening to wsConnected, so it can send and receive at
    // once.
    ChangeState(wsListening);
    ChangeState(wsConnected);
    FireSessionConnected(0);
  }
  if (!Select(kListenEvents)) ReportWinsockError("WSAASyncSelect");
}

TSocket TCustomWSocket::Accept() {
  if (state_ != wsListening) {
    WSASetLastError(WSAEINVAL);
    ReportWinsockError("not a listening socket");
    return kInvalidSocket;
  }
  // The peer's address overwrites sin_; the new descriptor is returned and kept in accepted_, and
  // handing it to Dup turns it into a session.
  accepted_ = winsock::accept(handle_, &sin_);
  if (accepted_ == kInvalidSocket) ReportWinsockError("Accept");
  return accepted_;
}

void TCustomWSocket::Dup(TSocket Handle) {
  if (Handle < 0) {  // descriptor 0 is a valid one on Linux
    WSASetLastError(WSAEINVAL);
    return ReportWinsockError("Dup");
  }
  // The old descriptor is closed without OnSessionClosed and without restoring defaults.
  if (state_ != wsClosed) {
    if (winsock::closesocket(handle_) != 0) return ReportWinsockError("Dup (closesocket)");
    ChangeState(wsClosed);
  }
  handle_ = Handle;
  ++session_;
  ApplyLinger();
  if (!Select(kDupEvents)) return ReportWinsockError("WSAAsyncSelect");
  ChangeState(wsConnected);
}

// Peer and local addresses.

std::string TCustomWSocket::PeerAddr() {
  // Both peer queries return the text "error" when not connected or when getpeername fails.
  if (state_ != wsConnected) return "error";
  TSockAddrIn peer;
  if (winsock::getpeername(handle_, peer) != 0) {
    ReportWinsockError("GetPeerName");
    return "error";
  }
  return winsock::inet_ntoa(peer.sin_addr);
}

std::string TCustomWSocket::GetPeerPort() {
  if (state_ != wsConnected) return "error";
  TSockAddrIn peer;
  if (winsock::getpeername(handle_, peer) != 0) {
    ReportWinsockError("GetPeerPort");
    return "error";
  }
  return std::to_string(ToHost16(peer.sin_port));
}

int TCustomWSocket::GetPeerName(TSockAddrIn& Name) {
  if (state_ != wsConnected) return kSocketError;
  return winsock::getpeername(handle_, Name);
}

// There is no state check: the result of getsockname is returned as it is.
int TCustomWSocket::LocalSockAddr(TSockAddrIn& Name) { return winsock::getsockname(handle_, Name); }

std::string TCustomWSocket::LocalAddrText() {
  TSockAddrIn local;
  // Only a bound, connected or listening socket has a local address to report.
  if ((state_ != wsBound && state_ != wsConnected && state_ != wsListening) || LocalSockAddr(local) != 0)
    return "error";
  return winsock::inet_ntoa(local.sin_addr);
}

std::string TCustomWSocket::LocalPortText() {
  TSockAddrIn local;
  if ((state_ != wsBound && state_ != wsConnected && state_ != wsListening) || LocalSockAddr(local) != 0)
    return "error";
  return std::to_string(ToHost16(local.sin_port));
}
