#include <algorithm>
#include <cstdint>
#include <cstring>

#include "http/http_cli.h"
#include "http/url.h"
#include "platform/core/ascii_text.h"
#include "platform/winsock/winsock.h"

// The reply: header lines, then the document in blocks.

namespace {

// HTTP's optional white space around a value is blanks and tabs only.
std::string TrimBlanksAndTabs(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A reply without a header starts right away with its page.
bool StartsPage(const std::string& line) {
  static const char kTag[] = "<HTML>";
  if (line.size() < 6) return false;
  for (size_t i = 0; i < 6; ++i)
    if (AsciiLower(line[i]) != AsciiLower(kTag[i])) return false;
  return true;
}

// A length is a plain decimal number that fits 64 bits; -1 for anything else.
int64_t ParseLength(const std::string& text) {
  if (text.empty()) return -1;
  int64_t value = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c) || value > (INT64_MAX - (c - '0')) / 10) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

void THttpCli::SocketDataAvailable(uint16_t) {
  if (receiving_document_) {
    // The document comes in blocks larger than a header line may be.
    const int len = socket_->Receive(document_buffer_.data(), static_cast<int>(document_buffer_.size()));
    if (len > 0 && request_type_ != httpNone) DocumentBlock(document_buffer_.data(), len);
    return;
  }
  const int len = socket_->Receive(rcv_buffer_.data() + rcv_count_, kLineBufferSize - rcv_count_);
  if (len <= 0 || request_type_ == httpNone) return;
  rcv_count_ += len;
  while (!session_ended_ && state_ == httpWaitingHeader && !receiving_document_) {
    char* const begin = rcv_buffer_.data();
    char* const lf = static_cast<char*>(std::memchr(begin, '\n', static_cast<size_t>(rcv_count_)));
    if (lf == nullptr) break;
    const int used = static_cast<int>(lf - begin) + 1;
    size_t length = static_cast<size_t>(used - 1);
    if (length > 0 && begin[length - 1] == '\r') --length;
    header_bytes_ += used;
    if (header_bytes_ > kMaxHeaderBytes || (header_lines_ >= kMaxHeaderLines && length > 0)) {
      rcvd_header_.Clear();
      return FailReply(winsock::WSAEMSGSIZE, "HTTP header too long");
    }
    const std::string line(begin, length);
    // The first line of a page without a header stays in the buffer, line end and all.
    if (!StartsPage(line)) {
      std::memmove(begin, lf + 1, static_cast<size_t>(rcv_count_ - used));
      rcv_count_ -= used;
    }
    HeaderLine(line);
  }
  if (receiving_document_) FlushDocument();
  // A header line that fills the whole buffer can never end: refuse it now,
  // before any of it could be taken for the document.
  if (state_ == httpWaitingHeader && !receiving_document_ && rcv_count_ >= kLineBufferSize)
    FailReply(winsock::WSAEMSGSIZE, "HTTP line too long");
}

void THttpCli::FailReply(uint16_t Error, const std::string& Reason) {
  AbortSocket();
  error_code_ = Error;
  status_code_ = 404;
  reason_phrase_ = Reason;
  location_changed_ = false;
  rcv_count_ = 0;
  if (in_header_) TriggerHeaderEnd();
  PostSetReady();
}

void THttpCli::FlushDocument() {
  if (rcv_count_ == 0) return;
  const int count = rcv_count_;
  rcv_count_ = 0;
  DocumentBlock(rcv_buffer_.data(), count);
}

void THttpCli::DocumentBlock(const char* Data, int Len) {
  if (chunked_) return ChunkedBlock(Data, Len);
  const bool length_known = content_length_ >= 0 && HasBody();
  // Bytes past the announced length are no part of the document.
  if (length_known) Len = static_cast<int>(std::min<int64_t>(Len, content_length_ - rcvd_count_));
  if (Len > 0) DeliverDocument(Data, Len);
  if (length_known && rcvd_count_ >= content_length_ && receiving_document_) EndDocument();
}

void THttpCli::ChunkedBlock(const char* Data, int Len) {
  while (Len > 0 && chunked_body_.State() == TChunkedBody::cbReading) {
    const char* piece;
    int piece_len;
    const int used = chunked_body_.Take(Data, Len, piece, piece_len);
    Data += used;
    Len -= used;
    if (piece_len == 0) continue;
    DeliverDocument(piece, piece_len);
    if (!receiving_document_) return;  // a handler ended the request
  }
  if (chunked_body_.State() == TChunkedBody::cbInvalid) return FailReply(winsock::WSAECONNABORTED, "Invalid chunked body");
  if (chunked_body_.State() == TChunkedBody::cbDone && receiving_document_) EndDocument();
}

void THttpCli::DeliverDocument(const char* Data, int Len) {
  if (doc_blocks_++ == 0) TriggerDocBegin();
  rcvd_count_ += Len;
  if (rcvd_stream_ != nullptr) rcvd_stream_->WriteBuffer(Data, static_cast<size_t>(Len));
  TriggerDocData(Data, Len);
}

void THttpCli::EndDocument() {
  deadline_->SetEnabled(false);  // no time-out inside the document's end
  receiving_document_ = false;
  closed_by_us_ = true;
  AbortSocket();
  if (doc_blocks_ > 0) TriggerDocEnd();
  PostSetReady();
}

void THttpCli::HeaderLine(const std::string& Line) {
  if (header_lines_++ == 0) TriggerHeaderBegin();
  if (StartsPage(Line)) {
    if (content_type_.empty()) content_type_ = "text/html";
    StartDocument();
    return;
  }
  // Each reply, an interim one too, begins with its status line.
  const bool first = status_code_ == 0;
  if (first && !StatusLine(Line)) return FailReply(winsock::WSAECONNABORTED, "Reply is not HTTP");
  if (!first && Line.empty()) return HeaderEnd();
  rcvd_header_.Add(Line);
  // The fields of an interim reply say nothing about the final one.
  if (const size_t colon = Line.find(':'); !first && status_code_ >= 200 && colon != std::string::npos) {
    size_t start = colon + 1;
    while (start + 1 < Line.size() && Line[start] == ' ') ++start;
    HeaderField(AsciiLower(Line.substr(0, colon)), Line.substr(std::min(start, Line.size())));
    if (session_ended_) return;  // the field failed the reply
  }
  if (OnHeaderData) OnHeaderData(this);
}

bool THttpCli::StatusLine(const std::string& Line) {
  if (Line.rfind("HTTP/1.0", 0) != 0 && Line.rfind("HTTP/1.1", 0) != 0) return false;
  const std::string code = Line.size() >= 12 ? Line.substr(9, 3) : std::string();
  if (code.size() != 3 || !std::all_of(code.begin(), code.end(), IsAsciiDigit) || code[0] == '0') return false;
  status_code_ = std::stoi(code);
  reason_phrase_ = Line.size() > 13 ? Line.substr(13) : std::string();
  return true;
}

void THttpCli::InterimReplyEnd() {
  // A "100 Continue" and its kind: the final reply follows on the same connection.
  rcvd_header_.Clear();
  status_code_ = 0;
  reason_phrase_.clear();
}

void THttpCli::HeaderField(const std::string& Name, const std::string& Value) {
  if (Name == "location") {
    LocationHeader(Value);
  } else if (Name == "content-length") {
    // A length that cannot be read, or two that differ, leave no way to tell where the document ends.
    const int64_t length = ParseLength(TrimBlanksAndTabs(Value));
    if (length < 0 || (content_length_ >= 0 && length != content_length_))
      return FailReply(winsock::WSAECONNABORTED, "Invalid Content-Length");
    content_length_ = length;
  } else if (Name == "transfer-encoding") {
    transfer_encoding_ += (transfer_encoding_.empty() ? "" : ", ") + AsciiLower(TrimBlanksAndTabs(Value));
  } else if (Name == "content-range") {
    // bytes b-e/t
    const size_t dash = Value.find('-', std::min<size_t>(6, Value.size()));
    const size_t slash = dash == std::string::npos ? std::string::npos : Value.find('/', dash);
    content_range_begin_ = Value.size() > 6 ? Value.substr(6, dash == std::string::npos ? std::string::npos : dash - 6) : "";
    content_range_end_ = dash == std::string::npos ? "" : Value.substr(dash + 1, slash == std::string::npos ? std::string::npos : slash - dash - 1);
  } else if (Name == "accept-ranges") {
    accept_ranges_ = Value;
  } else if (Name == "content-type") {
    content_type_ = AsciiLower(Value);
  } else if (Name == "www-authenticate") {
    authorization_request_.Add(Value);
  } else if (Name == "set-cookie") {
    bool accept = true;
    TriggerCookie(Value, accept);
  }
}

void THttpCli::StartDocument() {
  SetState(httpWaitingBody);
  receiving_document_ = true;
  TriggerHeaderEnd();
}

void THttpCli::HeaderEnd() {
  if (status_code_ < 200) return InterimReplyEnd();
  if (location_changed_) {
    TriggerHeaderEnd();
    rcv_count_ = 0;
    header_lines_ = 0;
    doc_blocks_ = 0;
    redirecting_on_close_ = true;
    socket_->Close();  // the redirection goes on from the close
    return;
  }
  if (!transfer_encoding_.empty() && HasBody() && !end_at_header_) {
    // Chunks carry their own lengths, which any length field gives way to;
    // other transfer codings are not undone, so their bytes are no document.
    if (transfer_encoding_ != "chunked") return FailReply(winsock::WSAECONNABORTED, "Transfer-Encoding not supported");
    chunked_ = true;
    content_length_ = -1;
  }
  // A reply without a body ends at its header, whatever the server still sends or holds.
  if (end_at_header_ || content_length_ == 0 || !HasBody()) return EndAtHeader();
  const size_t dot = doc_name_.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : AsciiLower(doc_name_.substr(dot));
  if ((ext == ".exe" || ext.empty()) && content_type_ == "text/html") ChangeDocExt(doc_name_, "htm");
  StartDocument();
  FlushDocument();
  if (status_code_ >= 400 && receiving_document_) {
    // An error page is not read beyond what came with its header.
    closed_by_us_ = true;
    socket_->Close();
  }
}

void THttpCli::EndAtHeader() {
  TriggerHeaderEnd();
  AbortSocket();
  rcv_count_ = 0;
  SetState(httpReady);
}
