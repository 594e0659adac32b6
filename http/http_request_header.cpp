#include "http/http_cli.h"
#include "http/http_encoding.h"
#include "platform/core/ascii_text.h"

// The request header and the body of a POST.

namespace {

// A blank would end the request line's address early.
std::string BlanksEncoded(const std::string& path) {
  std::string encoded;
  for (char c : path) {
    if (c == ' ')
      encoded += "%20";
    else
      encoded += c;
  }
  return encoded;
}

}  // namespace

void THttpCli::CheckRequestValues() const {
  const std::pair<const char*, const std::string*> values[] = {
      {"URL", &url_},
      {"Proxy", &proxy_},
      {"Sender", &sender_},
      {"Accept", &accept_},
      {"AcceptLanguage", &accept_language_},
      {"Reference", &reference_},
      {"Agent", &agent_},
      {"Cookie", &cookie_},
      {"ContentTypePost", &content_type_post_},
      {"ContentRangeBegin", &content_range_begin_},
      {"ContentRangeEnd", &content_range_end_},
      {"Username", &username_},
      {"Password", &password_},
      {"ProxyUsername", &proxy_username_},
      {"ProxyPassword", &proxy_password_},
  };
  for (const auto& [name, value] : values)
    if (HoldsLineBreakOrNul(*value))
      throw EHttpException(std::string(name) + " must not hold a line break or a NUL character", httperrBadValue);
}

std::string THttpCli::HostHeader() const {
  // Another port than 80 goes with the name, so the server picks the right site.
  return url_port_.empty() || url_port_ == "80" ? hostname_ : hostname_ + ":" + url_port_;
}

bool THttpCli::SameOrigin() const {
  return AsciiLower(hostname_) == AsciiLower(origin_host_) && (url_port_.empty() ? "80" : url_port_) == origin_port_;
}

std::vector<std::string> THttpCli::RequestHeaderLines(const std::string& Method, const std::string& Version) {
  const bool post = request_type_ == httpPOST;
  // Credentials and cookies stay with the host and port the request began
  // at; a redirected address may bring credentials of its own.
  const bool own_site = SameOrigin();
  std::vector<std::string> lines;
  lines.push_back(Method + " " + BlanksEncoded(path_) + " HTTP/" + Version);
  if (!sender_.empty()) lines.push_back("From: " + sender_);
  if (!accept_.empty()) lines.push_back("Accept: " + accept_);
  if (!reference_.empty()) lines.push_back("Referer: " + reference_);
  if (!accept_language_.empty()) lines.push_back("Accept-Language: " + accept_language_);
  if (post) lines.push_back("Content-Type: " + content_type_post_);
  if (!agent_.empty()) lines.push_back("User-Agent: " + agent_);
  lines.push_back("Host: " + HostHeader());
  if (no_cache_) lines.push_back("Pragma: no-cache");
  if (post) lines.push_back("Content-Length: " + std::to_string(send_stream_->Size() - send_stream_->Position()));
  if (modified_since_ != 0) lines.push_back("If-Modified-Since: " + HttpDate(modified_since_) + " GMT");
  if (!username_.empty() && (own_site || url_has_user_))
    lines.push_back("Authorization: Basic " + Base64Encode(username_ + ":" + password_));
  if (!proxy_.empty() && !proxy_username_.empty())
    lines.push_back("Proxy-Authorization: Basic " + Base64Encode(proxy_username_ + ":" + proxy_password_));
  if (!cookie_.empty() && own_site) lines.push_back("Cookie: " + cookie_);
  if (!content_range_begin_.empty() || !content_range_end_.empty()) {
    lines.push_back("Range: bytes=" + content_range_begin_ + "-" + content_range_end_);
    content_range_begin_.clear();
    content_range_end_.clear();
  }
  return lines;
}

void THttpCli::SendCommand(const std::string& Cmd) {
  std::string line = Cmd;
  if (OnCommand) OnCommand(this, line);
  // A line the handler emptied is left out: a blank line would end the header.
  if (line.empty() && !Cmd.empty()) return;
  request_header_.WriteString(line + "\r\n");
}

void THttpCli::SendRequest(const std::string& Method, const std::string& Version) {
  request_header_.Clear();
  TriggerRequestHeaderBegin();
  TStringList headers(RequestHeaderLines(Method, Version));
  accept_ranges_.clear();
  TriggerBeforeHeaderSend(Method, headers);
  for (int i = 0; i < headers.Count(); ++i) SendCommand(headers[i]);
  TriggerRequestHeaderEnd();
  SendCommand("");
  const std::string& bytes = request_header_.Bytes();
  socket_->Send(bytes.data(), static_cast<int>(bytes.size()));
  request_header_.Clear();
}

void THttpCli::SendPostBlock() {
  const size_t count = send_stream_->Read(send_buffer_.data(), send_buffer_.size());
  if (count == 0) {
    sending_post_ = false;
    TriggerSendEnd();
    return;
  }
  sent_count_ += static_cast<int64_t>(count);
  TriggerSendData(send_buffer_.data(), static_cast<int>(count));
  socket_->Send(send_buffer_.data(), static_cast<int>(count));
}
