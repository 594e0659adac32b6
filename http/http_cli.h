#pragma once

// An HTTP/1.0 client: one GET, POST or HEAD at a time over its own socket,
// directly, through an HTTP proxy or through SOCKS, with Basic
// authorization, cookies, byte ranges and redirection. It runs from the
// socket's events and three messages to its own hidden window; Get waits
// for the end of the request while the message loop keeps running.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "http/chunked_body.h"
#include "http/http_exception.h"
#include "platform/core/date_time.h"
#include "platform/core/streams.h"
#include "platform/core/string_list.h"
#include "platform/messages/component.h"
#include "platform/messages/hidden_window.h"
#include "platform/messages/timer.h"
#include "socket/sync_wsocket.h"

enum THttpState {
  httpReady,
  httpStarted,
  httpConnected,
  httpDnsLookup,
  httpConnecting,
  httpWaitingHeader,
  httpWaitingBody
};

enum THttpRequest { httpNone = 0, httpGET = 1, httpPOST = 2, httpHEAD = 3 };

using TOnCommand = std::function<void(TObject* Sender, std::string& S)>;
using TDocDataEvent = std::function<void(TObject* Sender, const void* Buffer, int Len)>;
using TCookieRcvdEvent = std::function<void(TObject* Sender, const std::string& Data, bool& Accept)>;
using THttpRequestDone = std::function<void(TObject* Sender, THttpRequest RqType, uint16_t Error)>;
using TBeforeHeaderSendEvent = std::function<void(TObject* Sender, const std::string& Method, TStrings& Headers)>;

// Messages of the client's hidden window; each carries the number of the
// request it belongs to, so one left over from an ended request is dropped.
constexpr unsigned WM_HTTP_REQUEST_DONE = WM_USER + 1;
constexpr unsigned WM_HTTP_SET_READY = WM_USER + 2;
constexpr unsigned WM_HTTP_LOGIN = WM_USER + 3;

class THttpCli : public TComponent {
 public:
  explicit THttpCli(TComponent* Owner = nullptr);
  ~THttpCli() override;

  // The synchronous GET: returns when the request is over.
  void Get() { DoRequestSync(httpGET); }
  // Starts a request and returns at once; OnRequestDone tells its end.
  // A request still running after Timeout() seconds ends with status 404,
  // the reason "Timeout" and the error WSAETIMEDOUT.
  virtual void DoRequestAsync(THttpRequest Rq);
  // The request, then the message loop runs until it is over.
  virtual void DoRequestSync(THttpRequest Rq);

  // Properties.
  const std::string& URL() const { return url_; }
  void SetURL(const std::string& Value) { url_ = Value; }
  const std::string& LocalAddr() const { return local_addr_; }
  void SetLocalAddr(const std::string& Value) { local_addr_ = Value; }
  const std::string& Proxy() const { return proxy_; }
  void SetProxy(const std::string& Value) { proxy_ = Value; }
  const std::string& ProxyPort() const { return proxy_port_; }
  void SetProxyPort(const std::string& Value) { proxy_port_ = Value; }
  const std::string& Sender() const { return sender_; }
  void SetSender(const std::string& Value) { sender_ = Value; }
  const std::string& Agent() const { return agent_; }
  void SetAgent(const std::string& Value) { agent_ = Value; }
  const std::string& Accept() const { return accept_; }
  void SetAccept(const std::string& Value) { accept_ = Value; }
  const std::string& AcceptLanguage() const { return accept_language_; }
  void SetAcceptLanguage(const std::string& Value) { accept_language_ = Value; }
  const std::string& Reference() const { return reference_; }
  void SetReference(const std::string& Value) { reference_ = Value; }
  const std::string& Username() const { return username_; }
  void SetUsername(const std::string& Value) { username_ = Value; }
  const std::string& Password() const { return password_; }
  void SetPassword(const std::string& Value) { password_ = Value; }
  const std::string& ProxyUsername() const { return proxy_username_; }
  void SetProxyUsername(const std::string& Value) { proxy_username_ = Value; }
  const std::string& ProxyPassword() const { return proxy_password_; }
  void SetProxyPassword(const std::string& Value) { proxy_password_ = Value; }
  bool NoCache() const { return no_cache_; }
  void SetNoCache(bool Value) { no_cache_ = Value; }
  TDateTime ModifiedSince() const { return modified_since_; }
  void SetModifiedSince(TDateTime Value) { modified_since_ = Value; }
  const std::string& Cookie() const { return cookie_; }
  void SetCookie(const std::string& Value) { cookie_ = Value; }
  const std::string& ContentTypePost() const { return content_type_post_; }
  void SetContentTypePost(const std::string& Value) { content_type_post_ = Value; }
  const std::string& ContentRangeBegin() const { return content_range_begin_; }
  void SetContentRangeBegin(const std::string& Value) { content_range_begin_ = Value; }
  const std::string& ContentRangeEnd() const { return content_range_end_; }
  void SetContentRangeEnd(const std::string& Value) { content_range_end_ = Value; }
  const std::string& AcceptRanges() const { return accept_ranges_; }
  bool MultiThreaded() const { return multi_threaded_; }
  virtual void SetMultiThreaded(bool Value);
  // Seconds a request may take as a whole, redirections included; 0 for no limit.
  int Timeout() const { return timeout_; }
  void SetTimeout(int Seconds) { timeout_ = Seconds; }

  // SOCKS, kept here and handed to the socket for every connection (the
  // socket forgets them when it closes).
  const std::string& SocksServer() const { return socks_server_; }
  void SetSocksServer(const std::string& Value) { socks_server_ = Value; }
  const std::string& SocksPort() const { return socks_port_; }
  void SetSocksPort(const std::string& Value) { socks_port_ = Value; }
  const std::string& SocksLevel() const { return socks_level_; }
  void SetSocksLevel(const std::string& Value) { socks_level_ = Value; }
  const std::string& SocksUsercode() const { return socks_usercode_; }
  void SetSocksUsercode(const std::string& Value) { socks_usercode_ = Value; }
  const std::string& SocksPassword() const { return socks_password_; }
  void SetSocksPassword(const std::string& Value) { socks_password_ = Value; }
  TSocksAuthentication SocksAuthentication() const { return socks_authentication_; }
  void SetSocksAuthentication(TSocksAuthentication Value) { socks_authentication_ = Value; }

  // Public state.
  THttpState State() const { return state_; }
  THttpRequest RequestType() const { return request_type_; }
  int StatusCode() const { return status_code_; }
  const std::string& ReasonPhrase() const { return reason_phrase_; }
  uint16_t ErrorCode() const { return error_code_; }
  int64_t RcvdCount() const { return rcvd_count_; }
  TStream* RcvdStream() const { return rcvd_stream_; }
  void SetRcvdStream(TStream* Value) { rcvd_stream_ = Value; }
  TStream* SendStream() const { return send_stream_; }
  void SetSendStream(TStream* Value) { send_stream_ = Value; }
  int64_t SentCount() const { return sent_count_; }
  int64_t ContentLength() const { return content_length_; }
  const std::string& ContentType() const { return content_type_; }
  const std::string& DocName() const { return doc_name_; }
  const std::string& Location() const { return location_; }
  const TStringList& RcvdHeader() const { return rcvd_header_; }
  const TStringList& AuthorizationRequest() const { return authorization_request_; }
  const std::string& Hostname() const { return hostname_; }
  const std::string& TargetHost() const { return target_host_; }
  const std::string& TargetPort() const { return target_port_; }
  const std::string& Path() const { return path_; }

  // Events.
  TNotifyEvent OnStateChange;
  TNotifyEvent OnSessionConnected;
  TNotifyEvent OnRequestHeaderBegin;
  TBeforeHeaderSendEvent OnBeforeHeaderSend;
  TOnCommand OnCommand;
  TNotifyEvent OnRequestHeaderEnd;
  TNotifyEvent OnSendBegin;
  TDocDataEvent OnSendData;
  TNotifyEvent OnSendEnd;
  TNotifyEvent OnHeaderBegin;
  TNotifyEvent OnHeaderData;
  TNotifyEvent OnHeaderEnd;
  TCookieRcvdEvent OnCookie;
  TNotifyEvent OnLocationChange;
  TNotifyEvent OnDocBegin;
  TDocDataEvent OnDocData;
  TNotifyEvent OnDocEnd;
  THttpRequestDone OnRequestDone;
  TSessionConnected OnSocksConnected;
  TSocksErrorEvent OnSocksError;
  TNotifyEvent OnSocketError;
  TNotifyEvent OnTrace;
  TSocksAuthStateEvent OnSocksAuthState;

 protected:
  // Receiving.
  virtual void HeaderLine(const std::string& Line);
  virtual void DocumentBlock(const char* Data, int Len);
  virtual void SendCommand(const std::string& Cmd);
  // Connecting and ending.
  virtual void StartLookup();
  virtual void SocketDnsLookupDone(uint16_t Error);
  virtual void SocketSessionClosed(uint16_t Error);
  virtual void SocketSessionConnected(uint16_t Error);
  virtual void SocketDataSent(uint16_t Error);
  virtual void SocketDataAvailable(uint16_t Error);
  virtual void LocationSessionClosed(uint16_t Error);
  virtual void SetState(THttpState NewState);

  virtual void TriggerStateChange();
  virtual void TriggerCookie(const std::string& Data, bool& Accept);
  virtual void TriggerSessionConnected();
  virtual void TriggerBeforeHeaderSend(const std::string& Method, TStrings& Headers);
  virtual void TriggerRequestHeaderBegin();
  virtual void TriggerRequestHeaderEnd();
  virtual void TriggerHeaderBegin();
  virtual void TriggerHeaderEnd();
  virtual void TriggerDocBegin();
  virtual void TriggerDocData(const void* Data, int Len);
  virtual void TriggerDocEnd();
  virtual void TriggerSendBegin();
  virtual void TriggerSendData(const void* Data, int Len);
  virtual void TriggerSendEnd();
  virtual void PostRequestDone();
  virtual void PostSetReady();
  virtual void AdjustDocName();

 private:
  void HandleWindowMessage(TMessage& Msg);
  void ResetRequest();
  void SplitRequestUrl();
  void ProxyTarget();
  void ConnectSocket();
  void ApplySocksSettings();
  bool RunSocketCall(const std::function<void()>& call, std::string& message);
  void SendRequest(const std::string& Method, const std::string& Version);
  std::vector<std::string> RequestHeaderLines(const std::string& Method, const std::string& Version);
  void SendPostBlock();
  void HeaderEnd();
  // False when the line is no HTTP status line.
  bool StatusLine(const std::string& Line);
  void InterimReplyEnd();
  void HeaderField(const std::string& Name, const std::string& Value);
  void LocationHeader(const std::string& Value);
  void StartDocument();
  void EndAtHeader();
  // The document reached its length: it ends, whatever the server still holds.
  void EndDocument();
  // HEAD replies and the statuses without a body announce a length they never send.
  bool HasBody() const;
  void TimeOut();
  // Ends the request at once, dropping what it still had posted.
  void AbandonRequest();
  void ResetForRedirection();
  // Raises EHttpException when a value that goes into the request holds a
  // line break or NUL, which would add lines of its own.
  void CheckRequestValues() const;
  void FailConnection(uint16_t Error, const std::string& Reason);
  // Ends a request whose reply cannot be taken: status 404, no document end.
  void FailReply(uint16_t Error, const std::string& Reason);
  // Ends a request that failed while going out, with the failure's text.
  void FailSending(const std::string& Reason);
  // The error of a session that ended without one of its own: a reset.
  uint16_t SessionEndError() const;
  bool DocumentCutShort() const;
  void FlushDocument();
  // Takes the chunks' framing off a block of a chunked document.
  void ChunkedBlock(const char* Data, int Len);
  // A block of the document itself: counted, stored and told.
  void DeliverDocument(const char* Data, int Len);
  // Closes the socket without any of its events reaching the request.
  void AbortSocket();
  bool SameOrigin() const;
  std::string HostHeader() const;

  std::unique_ptr<TWSocket> socket_;
  HWND window_ = 0;
  std::unique_ptr<TTimer> deadline_;  // the request's time-out as a whole

  std::string url_;
  std::string local_addr_ = "0.0.0.0";
  std::string proxy_;
  std::string proxy_port_ = "80";
  std::string sender_;
  std::string agent_ = "Mozilla/3.0 (compatible)";
  std::string accept_ = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
  std::string accept_language_;
  std::string reference_;
  std::string username_;
  std::string password_;
  std::string proxy_username_;
  std::string proxy_password_;
  bool no_cache_ = false;
  TDateTime modified_since_ = 0;
  std::string cookie_;
  std::string content_type_post_ = "application/x-www-form-urlencoded";
  std::string content_range_begin_;
  std::string content_range_end_;
  std::string accept_ranges_;
  bool multi_threaded_ = false;
  int timeout_ = 30;
  std::string socks_server_;
  std::string socks_port_;
  std::string socks_level_ = "5";
  std::string socks_usercode_;
  std::string socks_password_;
  TSocksAuthentication socks_authentication_ = socksNoAuthentication;

  THttpState state_ = httpReady;
  THttpRequest request_type_ = httpNone;
  int status_code_ = 0;
  std::string reason_phrase_;
  uint16_t error_code_ = 0;
  int64_t rcvd_count_ = 0;
  TStream* rcvd_stream_ = nullptr;
  TStream* send_stream_ = nullptr;
  int64_t sent_count_ = 0;
  int64_t content_length_ = -1;
  std::string content_type_;
  std::string transfer_encoding_;  // the reply's codings, in lower case
  bool chunked_ = false;           // the document comes in chunks
  TChunkedBody chunked_body_;
  std::string doc_name_;
  std::string location_;
  TStringList rcvd_header_;
  TStringList authorization_request_;
  std::string hostname_;     // the host of the document, for "Host: "
  std::string url_proto_;    // protocol of the document's address
  std::string url_port_;     // its port as given ("" when none)
  std::string target_host_;  // where the connection goes: server or proxy
  std::string target_port_;
  std::string path_;         // what the request line asks for
  TMemoryStream request_header_;

  // Header lines gather in the line buffer; a document arrives in blocks
  // of the larger document buffer, which takes in one receive what a fast
  // link has waiting, so a large download costs few calls per megabyte.
  static constexpr int kLineBufferSize = 8192;
  // Bounds of a reply's header, interim replies included: past either the
  // request fails, so a server cannot make the header lines grow for ever.
  static constexpr int kMaxHeaderBytes = 64 * 1024;
  static constexpr int kMaxHeaderLines = 100;
  std::vector<char> rcv_buffer_ = std::vector<char>(kLineBufferSize);
  int rcv_count_ = 0;
  std::vector<char> document_buffer_ = std::vector<char>(256 * 1024);
  static constexpr int kSendBlockSize = 8193;
  std::vector<char> send_buffer_ = std::vector<char>(kSendBlockSize);

  bool connected_ = false;
  bool in_header_ = false;       // between OnHeaderBegin and OnHeaderEnd
  bool receiving_document_ = false;
  bool location_changed_ = false;
  bool end_at_header_ = false;   // a redirection that is not followed
  bool sending_post_ = false;
  bool redirecting_on_close_ = false;
  bool session_ended_ = false;   // the session-closed step ran for this connection
  bool closed_by_us_ = false;
  bool aborting_ = false;
  bool socket_failed_ = false;
  int header_lines_ = 0;
  int header_bytes_ = 0;
  int doc_blocks_ = 0;
  int redirections_ = 0;
  unsigned request_number_ = 0;
  // Where the request began: credentials and cookies go only there.
  std::string origin_host_;
  std::string origin_port_;
  bool url_has_user_ = false;
};
