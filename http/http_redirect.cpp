#include "http/http_cli.h"
#include "http/url.h"
#include "platform/core/ascii_text.h"

// Redirection: the "location" header names the next address; the request
// goes on there once the server has closed the connection.

namespace {

constexpr int kMaxRedirections = 10;

// The scheme an absolute address begins with ("" for a relative one).
std::string SchemeOf(const std::string& value) {
  if (value.empty() || !IsAsciiLetter(value[0])) return "";
  for (size_t i = 1; i < value.size(); ++i) {
    const char c = value[i];
    if (c == ':') return value.substr(0, i);
    if (!IsAsciiLetterOrDigit(c) && c != '+' && c != '-' && c != '.') return "";
  }
  return "";
}

bool IsHttp(const std::string& scheme) { return AsciiLower(scheme) == "http"; }

}  // namespace

void THttpCli::LocationHeader(const std::string& Value) {
  // A fragment names a place in the page; it is no part of the request.
  const std::string value = Value.substr(0, Value.find('#'));
  const std::string scheme = SchemeOf(value);
  const bool absolute = !scheme.empty();
  // Only plain http is followed, and only to an address that cannot add lines to the request.
  if (HoldsLineBreakOrNul(value) || (absolute && !(IsHttp(scheme) && value.compare(4, 3, "://") == 0))) {
    end_at_header_ = true;
    return;
  }
  if (redirections_ >= kMaxRedirections) {
    reason_phrase_ = "Too many redirections";
    end_at_header_ = true;
    return;
  }
  location_changed_ = true;
  std::string path, proto, user, pass, host, port;
  if (absolute) {
    SplitUrl(value, path, proto, user, pass, host, port);
    if (!host.empty()) {
      hostname_ = host;
      url_port_ = port;
      url_proto_ = "http";
    }
    if (!user.empty()) {
      username_ = user;
      password_ = pass;
    }
    url_has_user_ = !user.empty();
    if (path.empty()) path = "/";
  }
  const std::string port_part = url_port_.empty() ? "" : ":" + url_port_;
  if (proxy_.empty()) {
    if (absolute) {
      target_host_ = hostname_;
      target_port_ = url_port_.empty() ? "80" : url_port_;
      path_ = path;
    } else if (!value.empty() && value[0] == '/') {
      path_ = value;
    } else {
      path_ = PathDirectory(path_) + value;
    }
    location_ = "http://" + hostname_ + (url_port_ == "80" ? "" : port_part) + path_;
  } else {
    // Through a proxy the request line carries the whole address.
    if (absolute)
      path_ = "http://" + hostname_ + port_part + path;
    else if (!value.empty() && value[0] == '/')
      path_ = url_proto_ + "://" + hostname_ + port_part + value;
    else
      path_ = PathDirectory(path_) + value;
    location_ = path_;
  }
}

void THttpCli::LocationSessionClosed(uint16_t) {
  session_ended_ = true;
  redirecting_on_close_ = false;
  std::string path, proto, user, pass, host, port;
  path = path_;
  SplitUrl(location_.substr(0, location_.find('#')), path, proto, user, pass, host, port);
  doc_name_ = path;
  AdjustDocName();
  connected_ = false;
  location_changed_ = false;
  if (request_type_ == httpPOST) request_type_ = httpGET;
  if (OnLocationChange) OnLocationChange(this);
  ResetForRedirection();
  if (!proxy_.empty()) ProxyTarget();  // the same proxy port rule as the first request
  ++redirections_;
  PostMessage(window_, WM_HTTP_LOGIN, request_number_, 0);
}

void THttpCli::ResetForRedirection() {
  rcvd_header_.Clear();
  authorization_request_.Clear();
  // The next reply's header has its bound of its own.
  header_lines_ = 0;
  header_bytes_ = 0;
  doc_blocks_ = 0;
  rcvd_count_ = 0;
  content_length_ = -1;
  content_type_.clear();
  transfer_encoding_.clear();
  chunked_ = false;
  chunked_body_.Reset();
  status_code_ = 0;
  receiving_document_ = false;
  end_at_header_ = false;
  rcv_count_ = 0;
}
