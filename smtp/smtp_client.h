#pragma once

// The asynchronous SMTP client: one TWSocket, one request at a time, replies
// read line by line and checked against the codes the request accepts, and
// the end of every request reported through OnRequestDone from a message
// posted to the component's own window. Open and Mail chain requests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/string_list.h"
#include "platform/messages/component.h"
#include "platform/messages/hidden_window.h"
#include "smtp/smtp_types.h"

class TWSocket;
class TTimer;

class TCustomSmtpClient : public TComponent {
 public:
  explicit TCustomSmtpClient(TComponent* Owner = nullptr);
  ~TCustomSmtpClient() override;

  const std::string& Host() const { return host_; }
  void SetHost(const std::string& Value) { host_ = Value; }
  const std::string& LocalAddr() const { return local_addr_; }
  void SetLocalAddr(const std::string& Value) { local_addr_ = Value; }
  const std::string& Port() const { return port_; }
  void SetPort(const std::string& Value) { port_ = Value; }
  const std::string& SignOn() const { return sign_on_; }
  void SetSignOn(const std::string& Value) { sign_on_ = Value; }
  const std::string& Username() const { return username_; }
  void SetUsername(const std::string& Value) { username_ = Value; }
  const std::string& Password() const { return password_; }
  void SetPassword(const std::string& Value) { password_ = Value; }
  TSmtpAuthType AuthType() const { return auth_type_; }
  void SetAuthType(TSmtpAuthType Value) { auth_type_ = Value; }
  const std::string& FromName() const { return from_name_; }
  void SetFromName(const std::string& Value) { from_name_ = Value; }
  const TStrings& RcptName() const { return rcpt_name_; }
  void SetRcptName(const TStrings& Value) { rcpt_name_.Assign(Value); }
  // Lines holding CR or LF are split there, so no bare line break reaches the wire.
  const TStrings& MailMessage() const { return mail_message_; }
  void SetMailMessage(const TStrings& Value);
  const std::string& HdrFrom() const { return hdr_from_; }
  void SetHdrFrom(const std::string& Value) { hdr_from_ = Value; }
  const std::string& HdrTo() const { return hdr_to_; }
  void SetHdrTo(const std::string& Value) { hdr_to_ = Value; }
  const std::string& HdrCc() const { return hdr_cc_; }
  void SetHdrCc(const std::string& Value) { hdr_cc_ = Value; }
  const std::string& HdrReplyTo() const { return hdr_reply_to_; }
  void SetHdrReplyTo(const std::string& Value) { hdr_reply_to_ = Value; }
  const std::string& HdrReturnPath() const { return hdr_return_path_; }
  void SetHdrReturnPath(const std::string& Value) { hdr_return_path_ = Value; }
  const std::string& HdrSubject() const { return hdr_subject_; }
  void SetHdrSubject(const std::string& Value) { hdr_subject_ = Value; }
  const std::string& HdrSender() const { return hdr_sender_; }
  void SetHdrSender(const std::string& Value) { hdr_sender_ = Value; }
  TSmtpState State() const { return state_; }
  const std::string& CharSet() const { return char_set_; }
  void SetCharSet(const std::string& Value) { char_set_ = Value; }
  TSmtpContentType ContentType() const { return content_type_; }
  void SetContentType(TSmtpContentType Value);
  // The first failure since the last chain start or, outside a chain, the last Connect.
  const std::string& ErrorMessage() const { return error_message_; }
  const std::string& LastResponse() const { return last_response_; }
  int Tag() const { return tag_; }
  void SetTag(int Value) { tag_ = Value; }
  bool OwnHeaders() const { return own_headers_; }
  void SetOwnHeaders(bool Value) { own_headers_ = Value; }
  // Seconds a reply may take as a whole, from its command going out (the
  // banner from the connection, the body's sending from its last block),
  // before the session is aborted with 10060.
  int Timeout() const { return timeout_seconds_; }
  void SetTimeout(int Seconds) { timeout_seconds_ = Seconds; }
  // The recipients the server refused in the last RCPT TO, each as
  // "<address>: <reply>".
  const std::vector<std::string>& RefusedRecipients() const { return refused_; }

  TSmtpDisplay OnDisplay;
  TSmtpDisplay OnCommand;
  TSmtpDisplay OnResponse;
  TSmtpGetDataEvent OnGetData;
  TSmtpHeaderLineEvent OnHeaderLine;
  TSmtpProcessHeaderEvent OnProcessHeader;
  TSmtpRequestDone OnRequestDone;
  TSmtpSessionEvent OnSessionConnected;
  TSmtpSessionEvent OnSessionClosed;
  TNotifyEvent OnStateChange;

  virtual void Connect();
  virtual void Helo();
  virtual void Ehlo();
  virtual void Auth();
  virtual void Vrfy();
  virtual void MailFrom();
  virtual void RcptTo();
  virtual void Data();
  virtual void Quit();
  virtual void Rset();
  virtual void Abort();
  virtual void Open();
  virtual void Mail();
  // Raises SmtpException, naming the property at fault, when what a whole
  // mail (greeting, AUTH when AuthType asks for it, MAIL FROM, RCPT TO,
  // DATA) would send cannot go on the wire, so a program can tell its user
  // before it connects.
  void CheckMail() const;

 protected:
  using TDoneHandler = void (TCustomSmtpClient::*)();

  virtual void TriggerDisplay(const std::string& Msg);
  virtual void TriggerCommand(const std::string& Msg);
  virtual void TriggerResponse(const std::string& Msg);
  virtual void EndRequest(int Error);
  virtual void TriggerStateChange();
  // A body line: false when the body has ended.
  virtual bool TriggerGetData(int LineNum, std::string& MsgLine);
  virtual void TriggerHeaderLine(std::string& Line);
  virtual void TriggerProcessHeader(TStrings& HdrLines);
  virtual void TriggerSessionConnected(uint16_t Error);
  virtual void TriggerSessionClosed(uint16_t Error);
  // Sends one line; `Shown` is what the trace shows of it.
  virtual void WriteCommand(const std::string& Line, const std::string& Shown);
  virtual void WndProc(TMessage& Msg);

  void SetState(TSmtpState Value);
  void CheckReady();
  void StartCommand(TSmtpRequest Kind, const std::string& Line, std::vector<int> Accepted,
                    TDoneHandler Done = nullptr, const std::string& Shown = {});
  // Ends the running request with a failure made here, not by the server.
  void FailRequest(TSmtpRequest Kind, int Code, const std::string& Response);
  // Drops the connection and ends the running request with the code.
  void FailSession(int Code, const std::string& Response);
  void RecordError();
  // The header block (nothing with OwnHeaders), ended by an empty line.
  void BuildHeaders();
  // Raises SmtpException for a header value that cannot go on one line.
  void CheckHeaderValues() const;
  // Raises SmtpException for a user name or password AUTH cannot carry.
  void CheckCredentials() const;
  // The command lines built from properties, checked as CheckCommandLine does.
  std::string GreetingLine(const char* Command) const;
  std::string VrfyLine() const;
  std::string MailFromLine() const;
  static std::string RcptToLine(const std::string& Recipient);
  // The non-blank lines of RcptName, each checked as a command line; raises
  // SmtpException when there is none.
  std::vector<std::string> Recipients() const;
  // What a chain of these steps will send must be sendable; raises SmtpException otherwise.
  virtual void CheckChainArguments(unsigned Steps) const;

  const std::string& ContentTypeText() const { return content_type_text_; }

  bool connected_ = false;
  // Set by a subclass that encodes the body: the single part's transfer encoding.
  std::string body_transfer_encoding_;

 private:
  void SocketDnsLookupDone(uint16_t Error);
  void SocketSessionConnected(uint16_t Error);
  void SocketSessionClosed(uint16_t Error);
  void ReadReplies();
  // Checks a reply line against the reply rules and bounds; false when it
  // broke them and the session was dropped.
  bool TakeReplyLine();
  // False when the banner refused the session and reading stops.
  bool HandleBanner();
  void HandleReply();
  void EhloDone();
  void LoginUserStep();
  void LoginPasswordStep();
  void CramChallengeStep();
  void RcptStepDone();
  void DataReady();
  void PumpLines();
  // A reply line came while the body was going out.
  void InterruptBody();
  void BodyRefused();
  void MessageDone();
  void RunChain(TSmtpRequest Kind, unsigned Steps);
  void ChainStep();
  void StartStep(unsigned Step);
  void SendNextRecipient();
  void ArmTimeout();
  // The short wait of QUIT: for the server's close after its reply, or for
  // the reply itself once a message was accepted.
  void ArmQuitGrace();
  void TimeoutExpired();

  std::unique_ptr<TWSocket> socket_;
  HWND window_ = 0;
  std::unique_ptr<TTimer> timer_;

  std::string host_;
  std::string local_addr_ = "0.0.0.0";
  std::string port_ = "smtp";
  std::string sign_on_;
  std::string username_;
  std::string password_;
  TSmtpAuthType auth_type_ = smtpAuthNone;
  std::string from_name_;
  TStringList rcpt_name_;
  TStringList mail_message_;
  std::string hdr_from_, hdr_to_, hdr_cc_, hdr_reply_to_, hdr_return_path_, hdr_subject_, hdr_sender_;
  TSmtpState state_ = smtpReady;
  std::string char_set_ = "iso-8859-1";
  TSmtpContentType content_type_ = smtpPlainText;
  std::string content_type_text_ = "text/plain";
  std::string error_message_;
  std::string last_response_;
  int tag_ = 0;
  bool own_headers_ = false;
  int timeout_seconds_ = 120;

  int error_code_ = 0;
  int status_code_ = 0;
  bool esmtp_ = false;
  TSmtpRequest request_type_ = smtpConnect;  // what OnRequestDone reports
  TSmtpRequest command_ = smtpConnect;       // the command running, also inside a chain
  bool request_done_ = true;
  std::string buffer_;  // received bytes not yet taken as lines
  size_t reply_lines_ = 0;  // of the reply being read
  size_t reply_bytes_ = 0;
  std::vector<int> accepted_;
  bool awaiting_reply_ = false;
  TDoneHandler done_handler_ = nullptr;
  bool failing_ = false;  // our own abort: the close it causes ends nothing

  // Chains.
  unsigned steps_ = 0;
  unsigned current_step_ = 0;
  int chain_result_ = 0;
  bool chain_running_ = false;
  bool chain_hook_ = false;

  // RCPT TO.
  std::vector<std::string> recipients_;
  size_t next_recipient_ = 0;
  int accepted_recipients_ = 0;
  int last_refusal_ = 0;
  std::vector<std::string> refused_;

  // DATA.
  TStringList header_lines_;
  int header_index_ = 0;
  int body_line_ = 0;
  bool more_lines_ = false;
  bool sending_body_ = false;  // from the 354 to the final "."
  bool message_accepted_ = false;  // in this session
};
