#pragma once

// The SOCKS client layer: with SocksServer set, Connect goes to the SOCKS
// server, runs the SOCKS 4, 4A or 5 dialogue inside the data notices and
// reports the session only once the server has granted it.

#include <string>

#include "socket/wsocket.h"

enum TSocksAuthentication { socksNoAuthentication, socksAuthenticateUsercode };

// Values of OnSocksAuthState.
enum TSocksAuthState { socksAuthStart, socksAuthSuccess, socksAuthFailure, socksAuthNotRequired };

using TSocksErrorEvent = std::function<void(TObject* Sender, int Error, const std::string& Msg)>;
using TSocksAuthStateEvent = std::function<void(TObject* Sender, TSocksAuthState AuthState)>;

class TCustomSocksWSocket : public TCustomWSocket {
 public:
  explicit TCustomSocksWSocket(TComponent* Owner = nullptr);

  const std::string& SocksServer() const { return socks_server_; }
  virtual void SetSocksServer(const std::string& Value);
  const std::string& SocksPort() const { return socks_port_; }
  virtual void SetSocksPort(const std::string& Value);
  const std::string& SocksLevel() const { return socks_level_; }
  void SetSocksLevel(const std::string& Value);
  const std::string& SocksUsercode() const { return socks_usercode_; }
  void SetSocksUsercode(const std::string& Value) { socks_usercode_ = Value; }
  const std::string& SocksPassword() const { return socks_password_; }
  void SetSocksPassword(const std::string& Value) { socks_password_ = Value; }
  TSocksAuthentication SocksAuthentication() const { return socks_authentication_; }
  void SetSocksAuthentication(TSocksAuthentication Value) { socks_authentication_ = Value; }

  TSessionConnected OnSocksConnected;
  TSocksErrorEvent OnSocksError;
  TSocksAuthStateEvent OnSocksAuthState;

  // Where the SOCKS 5 server says the connection is bound, from its reply.
  const std::string& BoundAddr() const { return bound_addr_; }
  const std::string& BoundPort() const { return bound_port_; }

  void Connect() override;
  void Listen() override;

 protected:
  void ResetToDefaults() override;
  void CloseSocketHandle(bool Shut, uint16_t Error) override;
  bool FireDataAvailable(uint16_t Error) override;
  void FireSessionConnected(uint16_t Error) override;
  void FireSessionClosed(uint16_t Error) override;
  virtual void FireSocksConnected(uint16_t Error);
  virtual void FireSocksError(int Error, const std::string& Msg);

  // 0 none, 1 connecting or waiting for the method reply, 2 authenticating,
  // 3 request sent.
  int socks_state_ = 0;

 private:
  void SendRequest();
  void SendSocks4Request();
  void SendAuthentication();
  void SendBytes(const std::string& Bytes);
  // Ends the dialogue: OnSocksError, OnSessionConnected (unless told not
  // to) and OnSessionClosed, all with the code.
  void FailSocks(int Code, const std::string& Msg, bool ReportConnected = true);
  void FireFailedConnect();
  // Receives into the reply buffer up to `limit` bytes in all, never more:
  // what follows a reply stays for the next step or for the ordinary delivery.
  bool ReceiveReply(size_t limit);
  bool MethodReply();
  bool AuthenticationReply();
  bool Socks4Reply();
  bool Socks5Reply();

  std::string socks_server_;
  std::string socks_level_ = "5";
  std::string socks_port_;
  bool socks_port_assigned_ = false;
  bool socks_server_assigned_ = false;
  std::string socks_usercode_;
  std::string socks_password_;
  TSocksAuthentication socks_authentication_ = socksNoAuthentication;
  int auth_method_ = 0;
  std::string bound_addr_;
  std::string bound_port_;
  // The longest SOCKS 5 reply: a 255-byte name and its 7 other bytes.
  static constexpr size_t kReplySize = 262;
  uint8_t reply_[kReplySize] = {};
  size_t reply_count_ = 0;
  int failure_ = 0;             // the code of a failure being reported
  bool connect_owed_ = false;   // its OnSessionConnected has not fired yet
  bool closed_while_authenticating_ = false;
};
