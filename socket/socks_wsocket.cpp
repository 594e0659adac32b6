/*
 * Runs the SOCKS client dialogue as a state machine in socks_state_. Connect resolves the SOCKS
 * server and sets state 1. The connected notice then sends the SOCKS 4/4A request or the SOCKS 5
 * greeting, and each data notice reaches FireDataAvailable, which passes it to the reply parser
 * for the state. Replies are read into reply_ no further than their known length. Every failure
 * goes through FailSocks. After each event it raises, the code compares session_ with a saved copy
 * and stops if a reset has happened meanwhile.
 */
#include "socket/socks_wsocket.h"

#include <cstring>

#include "platform/core/ascii_text.h"
#include "socket/wsocket_resolve.h"

using namespace winsock;

namespace {

constexpr size_t kSocksFieldLimit = 255;  // one length byte on the wire

// Big-endian: port 1080 (0x0438) gives the bytes 0x04 then 0x38.
std::string PortBytes(uint16_t port) {
  return {static_cast<char>(port >> 8), static_cast<char>(port & 0xFF)};
}

}  // namespace

// The SOCKS members get their defaults from their initializers, because the base constructor's
// call to ResetToDefaults reaches only the base version, as virtual calls do during construction.
TCustomSocksWSocket::TCustomSocksWSocket(TComponent* Owner) : TCustomWSocket(Owner) {}

void TCustomSocksWSocket::ResetToDefaults() {
  TCustomWSocket::ResetToDefaults();
  // OnSessionClosed fires after the defaults: remember what it must tell.
  closed_while_authenticating_ = socks_state_ == 2;
  // Clearing the server and its assigned flag turns the SOCKS path off until SocksServer is set
  // again.
  socks_state_ = 0;
  socks_server_.clear();
  socks_port_.clear();
  socks_level_ = "5";
  socks_port_assigned_ = false;
  socks_server_assigned_ = false;
  // Cleared so that CloseSocketHandle never picks up the failure code of an earlier session.
  failure_ = 0;
  connect_owed_ = false;
}

void TCustomSocksWSocket::SetSocksServer(const std::string& Value) {
  if (state_ != wsClosed) return ReportError("Can't change socks server if not closed");
  // A blank value leaves the flag false, so Connect goes straight to Addr and Port.
  socks_server_ = Trim(Value);
  socks_server_assigned_ = !socks_server_.empty();
}

void TCustomSocksWSocket::SetSocksPort(const std::string& Value) {
  if (state_ != wsClosed) return ReportError("Can't change socks port if not closed");
  socks_port_ = Trim(Value);
  socks_port_assigned_ = !socks_port_.empty();
}

void TCustomSocksWSocket::SetSocksLevel(const std::string& Value) {
  if (state_ != wsClosed) return ReportError("Can't change socks level if not closed");
  if (Value != "4" && Value != "5" && Value != "4A" && Value != "4a")
    return ReportError("Invalid socks level. Must be 4, 4A or 5.");
  // "4a" is stored as "4A", so the later comparisons with "4A" and the first-character test for
  // level 4 see a single spelling.
  socks_level_ = Value == "4a" ? "4A" : Value;
}

void TCustomSocksWSocket::Connect() {
  // Without a SOCKS server, the base connects directly to Addr and Port.
  if (!socks_server_assigned_) return TCustomWSocket::Connect();
  last_error_ = 0;  // an error of an earlier session says nothing about this one
  if (AsciiLower(proto_str_) != "tcp") return ReportError("tcp is the only protocol supported thru socks server");
  // What does not fit the one-byte lengths of the dialogue is refused here.
  if (socks_usercode_.size() > kSocksFieldLimit || socks_password_.size() > kSocksFieldLimit ||
      addr_.size() > kSocksFieldLimit) {
    const std::string msg = "socks user, password or host name longer than 255 bytes";
    FireSocksError(20014, msg);
    TCustomWSocket::FireSessionConnected(20014);
    return;
  }
  // A NUL would end the SOCKS 4 user id early and put the rest where the
  // host name goes; no credential carries a line break or a NUL either.
  if (HoldsLineBreakOrNul(socks_usercode_) || HoldsLineBreakOrNul(socks_password_)) {
    FireSocksError(20014, "socks user or password holds a line break or a NUL character");
    TCustomWSocket::FireSessionConnected(20014);
    return;
  }
  try {
    // sin_ holds the SOCKS server, not the target. It is resolved only while Addr or Port is
    // marked unresolved, and both flags are set afterwards, so a later Connect reuses it.
    if (!port_resolved_ || !addr_resolved_) {
      sin_.sin_port = ToNetwork16(WSocketResolvePort(socks_port_, proto_str_));
      sin_.sin_addr = WSocketResolveHost(socks_server_);
      port_resolved_ = true;
      addr_resolved_ = true;
    }
    // The target port is not connected to; it travels inside the SOCKS request.
    port_number_ = WSocketResolvePort(port_str_, proto_str_);
    // State 1 makes the base's connected notice start the dialogue instead of telling the user.
    socks_state_ = 1;
    reply_count_ = 0;
  } catch (const Exception& e) {
    // A failed resolution goes to OnError or is thrown, and no connection is attempted.
    return ReportError("connect: " + e.Message());
  }
  TCustomWSocket::Connect();
}

void TCustomSocksWSocket::Listen() {
  if (socks_server_assigned_) return ReportError("Listening is not supported thru socks server");
  TCustomWSocket::Listen();
}

// The dialogue.

void TCustomSocksWSocket::SendBytes(const std::string& Bytes) {
  // A dialogue that cannot send ends here, whether the failure was raised or
  // given to OnError.
  const unsigned session = session_;
  // Cleared so that only an error of this send counts; ReportWinsockError sets last_error_ before
  // it reports or throws.
  last_error_ = 0;
  try {
    Send(Bytes.data(), static_cast<int>(Bytes.size()));
  } catch (const ESocketException&) {
  }
  // There is no SOCKS failure if a handler of the error reset the socket or left it closed.
  if (last_error_ != 0 && session_ == session && state_ != wsClosed) FailSocks(last_error_, "data send error");
}

void TCustomSocksWSocket::FireSessionConnected(uint16_t Error) {
  // Outside state 1 this is the ordinary notice; Socks4Reply and Socks5Reply reach it after
  // setting state 0.
  if (socks_state_ != 1) return TCustomWSocket::FireSessionConnected(Error);
  const unsigned session = session_;
  // OnSocksConnected reports the TCP connection to the SOCKS server; the user's OnSessionConnected
  // waits for the grant or a failure.
  FireSocksConnected(Error);
  if (session_ != session) return;
  if (Error != 0) return TCustomWSocket::FireSessionConnected(Error);
  if (socks_level_[0] == '4') return SendSocks4Request();
  // The greeting offers one method: 2 (user name and password) or 0 (none). auth_method_ is kept
  // so that a reply of 0 can be reported as socksAuthNotRequired.
  auth_method_ = socks_authentication_ == socksAuthenticateUsercode ? 2 : 0;
  SendBytes({5, 1, static_cast<char>(auth_method_)});
}

void TCustomSocksWSocket::SendSocks4Request() {
  // State 3 sends the next data notice to Socks4Reply, since SOCKS 4 has no method step.
  socks_state_ = 3;
  // Version 4, command 1 (connect), then the port and four address bytes.
  std::string request = {4, 1};
  request += PortBytes(port_number_);
  if (socks_level_ == "4") {
    uint32_t address;
    try {
      address = WSocketResolveHost(addr_);
    } catch (const Exception& e) {
      // With ReportConnected false, FailSocks fires OnSocksError and closes without firing
      // OnSessionConnected.
      FailSocks(20017, "ESocketException " + e.Message(), false);
      return;
    }
    request.append(reinterpret_cast<const char*>(&address), 4);  // already in network order
  } else {
    request += std::string{0, 0, 0, 1};
  }
  request += socks_usercode_;
  // This NUL ends the user id; Connect refuses a user id that holds one.
  request += '\0';
  if (socks_level_ == "4A") {
    request += addr_;
    request += '\0';
  }
  SendBytes(request);
}

void TCustomSocksWSocket::SendRequest() {
  if (socks_level_[0] == '4') return SendSocks4Request();
  socks_state_ = 3;
  // Version 5, command 1 (connect), reserved 0, address type 3 (host name), then the name's
  // length. Connect capped the length at 255, so the cast keeps it.
  std::string request = {5, 1, 0, 3, static_cast<char>(addr_.size())};
  request += addr_;
  request += PortBytes(port_number_);
  SendBytes(request);
}

void TCustomSocksWSocket::SendAuthentication() {
  // State 2 is set before OnSocksAuthState fires, so if that handler closes the socket,
  // ResetToDefaults records the authentication as failed.
  socks_state_ = 2;
  const unsigned session = session_;
  Raise(OnSocksAuthState, socksAuthStart);
  if (session_ != session) return;
  // Sub-negotiation version 1, then the user name and the password, each after its length byte.
  std::string request = {1, static_cast<char>(socks_usercode_.size())};
  request += socks_usercode_;
  request += static_cast<char>(socks_password_.size());
  request += socks_password_;
  SendBytes(request);
}

void TCustomSocksWSocket::FailSocks(int Code, const std::string& Msg, bool ReportConnected) {
  // State 0 first: data notices go to the ordinary delivery again, and the close is not counted as
  // a close during authentication.
  socks_state_ = 0;
  // Kept so that a close, even one from a handler, carries this code and first fires the owed
  // OnSessionConnected.
  failure_ = Code;
  connect_owed_ = ReportConnected;
  const unsigned session = session_;
  FireSocksError(Code, Msg);
  if (session_ != session) return;  // its handler closed: the events have fired
  FireFailedConnect();
  if (session_ != session) return;
  CloseSocketHandle(true, static_cast<uint16_t>(Code));
}

void TCustomSocksWSocket::FireFailedConnect() {
  if (!connect_owed_) return;
  // Cleared before firing, so a close from inside that handler does not fire it a second time.
  connect_owed_ = false;
  TCustomWSocket::FireSessionConnected(static_cast<uint16_t>(failure_));
}

void TCustomSocksWSocket::CloseSocketHandle(bool Shut, uint16_t Error) {
  // This applies only while a failure is being reported on an open socket.
  if (failure_ != 0 && handle_ != kInvalidSocket && state_ != wsClosed) {
    // A close from a handler of a failure: the failure's events keep their
    // order, and the close carries its code.
    Error = static_cast<uint16_t>(failure_);
    const unsigned session = session_;
    FireFailedConnect();
    if (session_ != session) return;
  }
  TCustomWSocket::CloseSocketHandle(Shut, Error);
}

bool TCustomSocksWSocket::ReceiveReply(size_t limit) {
  if (reply_count_ >= limit) return true;
  // Asks only for the missing bytes: with limit 2 and 1 byte held, 1 byte is requested.
  const int got = Receive(reply_ + reply_count_, static_cast<int>(limit - reply_count_));
  // The parsers treat false as the end of this notice and return without a failure of their own.
  if (got < 0) return false;
  if (got == 0) {
    // The server closed before its answer was whole: no connection, and
    // the user hears so as from any refusal, not from a bare close.
    const bool authenticating = socks_state_ == 2;
    socks_state_ = 0;  // told here, not once more by the close
    const unsigned session = session_;
    if (authenticating) Raise(OnSocksAuthState, socksAuthFailure);
    // FailSocks runs only if the auth-failure handler did not reset the socket.
    if (session_ == session) FailSocks(winsock::WSAECONNRESET, "socks server closed the connection");
    return false;
  }
  reply_count_ += static_cast<size_t>(got);
  return true;
}

bool TCustomSocksWSocket::FireDataAvailable(uint16_t Error) {
  // State 0 means the dialogue is over or never ran, so the data is the user's.
  if (socks_state_ == 0) return TCustomWSocket::FireDataAvailable(Error);
  if (Error != 0) {
    FailSocks(Error, "data receive error");
    return false;
  }
  // Each state names the reply it expects: 1 the method choice, 2 the authentication status, 3 the
  // reply to the request.
  switch (socks_state_) {
    case 1:
      return MethodReply();
    case 2:
      return AuthenticationReply();
    case 3:
      return socks_level_[0] == '4' ? Socks4Reply() : Socks5Reply();
    default:
      FailSocks(20013, "internal error");
      return false;
  }
}

bool TCustomSocksWSocket::MethodReply() {
  if (!ReceiveReply(2)) return true;
  if (socks_level_[0] == '4') {
    // Level 4 moves to state 3 once connected, so a reply in state 1 has no place in its dialogue.
    FailSocks(20001, "TWSocket logic error");
    return true;
  }
  // A partial reply keeps reply_count_ and waits for the next notice.
  if (reply_count_ < 2) return true;
  reply_count_ = 0;
  // reply_[1] is the server's chosen method: 0 none, 2 user name and password, anything else is
  // refused.
  if (reply_[0] != 5) {
    FailSocks(20002, "socks version error");
  } else if (reply_[1] == 0) {
    const unsigned session = session_;
    // The user asked for authentication and the server waived it.
    if (auth_method_ == 2) Raise(OnSocksAuthState, socksAuthNotRequired);
    if (session_ == session) SendRequest();
  } else if (reply_[1] == 2) {
    SendAuthentication();
  } else {
    FailSocks(20003, "authentification method not acceptable");
  }
  return true;
}

bool TCustomSocksWSocket::AuthenticationReply() {
  if (!ReceiveReply(2)) return true;
  // The version byte is checked as soon as it arrives; the status needs both bytes, and any
  // non-zero status is a refusal.
  if (reply_count_ >= 1 && reply_[0] != 1) {
    FailSocks(20002, "socks version error");
  } else if (reply_count_ == 2) {
    if (reply_[1] != 0) {
      FailSocks(20015, "socks authentication failed");
    } else {
      reply_count_ = 0;
      const unsigned session = session_;
      Raise(OnSocksAuthState, socksAuthSuccess);
      if (session_ == session) SendRequest();
    }
  }
  return true;
}

bool TCustomSocksWSocket::Socks4Reply() {
  // A SOCKS 4 reply is 8 bytes: a zero version byte, the status, then port and address bytes that
  // are not read.
  if (!ReceiveReply(8) || reply_count_ < 8) return true;
  reply_count_ = 0;
  if (reply_[0] != 0) {
    FailSocks(20002, "socks version error");
    return true;
  }
  switch (reply_[1]) {
    case 90:
      // What follows the reply waits in the socket for the ordinary delivery.
      socks_state_ = 0;
      // With state 0 set, this call reaches the base OnSessionConnected with success.
      FireSessionConnected(0);
      return true;
    case 91:
      FailSocks(20016, "request rejected or failed");
      break;
    case 92:
      FailSocks(20008, "connection refused");
      break;
    case 93:
      FailSocks(20015, "authentification failed");
      break;
    default:
      FailSocks(20012, "unassigned error #" + std::to_string(reply_[1]));
      break;
  }
  return true;
}

bool TCustomSocksWSocket::Socks5Reply() {
  static const char* const kReplyTexts[] = {"general SOCKS server failure", "connection not allowed by ruleset",
                                            "network unreachable",          "host unreachable",
                                            "connection refused",           "time to live expired",
                                            "command not supported",        "address type not supported"};
  // Five bytes first: version, status, reserved, address type and, for a host name, its length
  // byte, which fixes the full size.
  if (!ReceiveReply(5)) return true;
  if (reply_count_ >= 1 && reply_[0] != 5) {
    FailSocks(20002, "socks version error");
    return true;
  }
  // Statuses 1 to 8 become 20004 to 20011 with their text; for example, status 5 gives 20008,
  // connection refused.
  if (reply_count_ >= 2 && reply_[1] != 0) {
    const int code = reply_[1];
    if (code >= 1 && code <= 8)
      FailSocks(20003 + code, kReplyTexts[code - 1]);
    else
      FailSocks(20012, "unassigned error #" + std::to_string(code));
    return true;
  }
  if (reply_count_ < 5) return true;
  // The full size by address type: IPv4 is 4+4+2 = 10, and a host name of length 9 is 4+1+9+2 =
  // 16. Any other type stops at 5 bytes and fails below.
  const size_t needed = reply_[3] == 1 ? 10 : reply_[3] == 3 ? reply_[4] + 7u : 5;
  if (!ReceiveReply(needed) || reply_count_ < needed) return true;
  size_t port_at;
  if (reply_[3] == 1) {
    uint32_t address;
    std::memcpy(&address, reply_ + 4, 4);
    bound_addr_ = winsock::inet_ntoa(address);
    port_at = 8;
  } else if (reply_[3] == 3) {
    bound_addr_.assign(reinterpret_cast<const char*>(reply_ + 5), reply_[4]);
    // The port follows the name; with a length of 9 it sits at bytes 14 and 15.
    port_at = reply_[4] + 5u;
  } else {
    FailSocks(20011, "address type not supported");
    return true;
  }
  // The port is big-endian: the bytes 0x1F 0x90 give "8080".
  bound_port_ = std::to_string(reply_[port_at] << 8 | reply_[port_at + 1]);
  // What follows the reply waits in the socket for the ordinary delivery.
  socks_state_ = 0;
  FireSessionConnected(0);
  return true;
}

void TCustomSocksWSocket::FireSessionClosed(uint16_t Error) {
  // Set by ResetToDefaults when the socket closed in state 2, so the user hears socksAuthFailure
  // before OnSessionClosed.
  if (closed_while_authenticating_) {
    closed_while_authenticating_ = false;
    Raise(OnSocksAuthState, socksAuthFailure);
  }
  TCustomWSocket::FireSessionClosed(Error);
}

void TCustomSocksWSocket::FireSocksConnected(uint16_t Error) { Raise(OnSocksConnected, Error); }

void TCustomSocksWSocket::FireSocksError(int Error, const std::string& Msg) { Raise(OnSocksError, Error, Msg); }
