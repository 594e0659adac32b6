/*
 * Hands a message body out one line at a time. Start resets the state, picks quoted-printable or
 * 7bit for the text and, when files are attached, queues the multipart preamble under a new
 * boundary. NextLine drains queued_ first. It then gives the text lines from memory and from the
 * spool, encoding them into queued_ when needed, then each attachment's header and base64 lines,
 * and finally the closing boundary.
 */
#include "smtp/mime_body.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/core/files.h"
#include "smtp/attachment_reader.h"
#include "smtp/quoted_printable.h"

namespace {

std::string BoundaryText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // Ten digits: month, day, two-digit year, hour and minute, so messages started in the same
  // minute share a boundary.
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100,
                local.tm_hour, local.tm_min);
  return std::string("= Multipart Boundary ") + stamp;
}

// A value a handler gave for a header: it stays on its own line.
std::string OneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
  return text;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // For example, a"b becomes "a\"b", and a backslash is doubled.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

TMimeBody::TMimeBody() = default;
TMimeBody::~TMimeBody() = default;

void TMimeBody::Clear() {
  queued_.clear();
  text_.clear();
  // shrink_to_fit also gives back the memory held by the previous text lines.
  text_.shrink_to_fit();
  text_index_ = 0;
  spooled_.reset();
  files_.clear();
  file_index_ = 0;
  attachment_.reset();
}

void TMimeBody::Start(const std::vector<std::string>& text, const std::vector<std::string>& files,
                      const std::string& content_type, const std::string& charset,
                      std::unique_ptr<TBodySpool> spooled) {
  Clear();
  files_ = files;
  text_ = text;
  spooled_ = std::move(spooled);
  // Rewind ends the spool's adding and sets its reading to the first line.
  if (spooled_) spooled_->Rewind();
  const bool quoted = NeedsQuotedPrintable(text_) || (spooled_ && spooled_->NeedsQuotedPrintable());
  quoted_ = quoted;
  const std::string encoding = quoted ? "quoted-printable" : "7bit";
  if (!files_.empty()) {
    boundary_ = BoundaryText();
    single_part_encoding_.clear();
    queued_ = {"This is a multipart MIME message.",
               "",
               "--" + boundary_,
               "Content-Type: " + content_type + "; charset=\"" + charset + "\"",
               "Content-Transfer-Encoding: " + encoding,
               ""};
  } else {
    boundary_.clear();
    // A single part gets an encoding name only when it is quoted-printable.
    single_part_encoding_ = quoted ? encoding : "";
  }
}

bool TMimeBody::NextText(std::string& line) {
  if (text_index_ < text_.size()) {
    // Text lines are moved out, so one pass uses up text_.
    line = std::move(text_[text_index_++]);
    return true;
  }
  if (!spooled_) return false;
  if (spooled_->Next(line)) return true;
  spooled_.reset();  // the temporary file goes as soon as it is read
  return false;
}

bool TMimeBody::NextLine(std::string& line, const Hooks& hooks) {
  // The body goes line by line, each encoded only when its turn comes.
  std::string text;
  while (queued_.empty() && NextText(text)) {
    // Unquoted text passes straight through; quoted text may turn into several encoded lines,
    // which are queued and given out one per call.
    if (!quoted_) {
      line = std::move(text);
      return true;
    }
    std::vector<std::string> encoded;
    AppendQuotedPrintable(text, encoded);
    queued_.insert(queued_.end(), std::make_move_iterator(encoded.begin()), std::make_move_iterator(encoded.end()));
  }
  if (!queued_.empty()) {
    line = std::move(queued_.front());
    queued_.pop_front();
    return true;
  }
  if (attachment_) {
    line = attachment_->NextLine();
    if (attachment_->Exhausted()) {
      attachment_.reset();
      // After the last attachment's last line, a blank line and the closing boundary are queued.
      if (++file_index_ == files_.size()) queued_ = {"", "--" + boundary_ + "--"};
    }
    return true;
  }
  if (file_index_ < files_.size()) {
    OpenAttachment(line, hooks);
    return true;
  }
  return false;
}

void TMimeBody::OpenAttachment(std::string& line, const Hooks& hooks) {
  const std::string& path = files_[file_index_];
  const int index = static_cast<int>(file_index_);
  // The empty line returned here comes before the part's boundary line.
  line.clear();
  attachment_ = std::make_unique<TAttachmentReader>(path);
  std::string name = ExtractFileName(path);
  // A path containing ".jpg" anywhere is taken as JPEG; every other file is labelled GIF unless
  // the hook changes it.
  std::string content_type = path.find(".jpg") != std::string::npos ? "image/jpeg" : "image/gif";
  if (hooks.content_type) hooks.content_type(index, name, content_type);
  TStringList lines;
  lines.Add("--" + boundary_);
  lines.Add("Content-Type: " + OneLine(content_type) + ";");
  // OneLine runs after the hook, so a name or type the hook returns cannot spill into extra header
  // lines.
  lines.Add("\tname=" + Quoted(OneLine(name)));
  lines.Add("Content-Transfer-Encoding: base64");
  // The Content-ID uses the file's own name, not the name the hook may have changed.
  lines.Add("Content-ID: <" + ExtractFileName(path) + ">");
  if (hooks.header) hooks.header(index, name, lines);
  lines.Add("");
  for (std::string& header : lines.Lines()) queued_.push_back(std::move(header));
}
