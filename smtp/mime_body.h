#pragma once

// The lines after the header block of a message with attachments: the
// preamble, the body part, then each file as a base64 part with a
// Content-ID of its file name, produced one line at a time so a file is
// never held whole. Without files it is the body alone.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/string_list.h"
#include "smtp/body_spool.h"

class TAttachmentReader;

class TMimeBody {
 public:
  // The owner's say on each file's name, content type and header lines.
  struct Hooks {
    std::function<void(int index, std::string& name, std::string& content_type)> content_type;
    std::function<void(int index, const std::string& name, TStrings& lines)> header;
  };

  TMimeBody();
  ~TMimeBody();

  // Starts a message whose body is the text lines, then those of the spool
  // when there is one. 8-bit text or lines over 998 characters in either
  // make the body quoted-printable; nothing is cut.
  void Start(const std::vector<std::string>& text, const std::vector<std::string>& files,
             const std::string& content_type, const std::string& charset,
             std::unique_ptr<TBodySpool> spooled = nullptr);
  // Drops what is left of the message, the spool with it.
  void Clear();
  // Empty without files.
  const std::string& Boundary() const { return boundary_; }
  // The transfer encoding the header block must name for a body without
  // files; empty for 7bit.
  const std::string& SinglePartEncoding() const { return single_part_encoding_; }

  // The next line; false at the end. A file that cannot be read raises
  // EInOutError.
  bool NextLine(std::string& line, const Hooks& hooks);

 private:
  void OpenAttachment(std::string& line, const Hooks& hooks);
  // The next body line as given; false after the last.
  bool NextText(std::string& line);

  std::deque<std::string> queued_;  // lines ready to go, before anything else
  std::vector<std::string> text_;
  size_t text_index_ = 0;
  std::unique_ptr<TBodySpool> spooled_;
  bool quoted_ = false;
  std::vector<std::string> files_;
  std::string boundary_;
  std::string single_part_encoding_;
  size_t file_index_ = 0;
  std::unique_ptr<TAttachmentReader> attachment_;
};
