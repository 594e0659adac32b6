#include "smtp/attachment_reader.h"

#include "platform/core/streams.h"
#include "codecs/base64.h"

namespace {
constexpr size_t kLineBytes = 45;
constexpr size_t kBufferBytes = kLineBytes * 1456;  // about 64 KiB
}  // namespace

TAttachmentReader::TAttachmentReader(const std::string& path)
    : file_(std::make_unique<TFileStream>(path, TFileStream::fmOpenRead)), buffer_(kBufferBytes) {}

TAttachmentReader::~TAttachmentReader() = default;

bool TAttachmentReader::Fill() {
  if (start_ < end_) return true;
  if (at_end_) return false;
  start_ = 0;
  end_ = file_->Read(buffer_.data(), buffer_.size());
  if (end_ < buffer_.size()) at_end_ = true;
  return end_ > 0;
}

std::string TAttachmentReader::NextLine() {
  std::string line;
  line.reserve(kLineBytes / 3 * 4);
  size_t wanted = kLineBytes;
  // A line may straddle two fills of the buffer; the groups of 3 bytes
  // stay whole because the buffer holds a whole number of lines.
  while (wanted > 0 && Fill()) {
    const size_t take = std::min(wanted, end_ - start_);
    Base64Append(line, buffer_.data() + start_, take);
    start_ += take;
    wanted -= take;
  }
  return line;
}

bool TAttachmentReader::Exhausted() { return !Fill(); }

void TAttachmentReader::CheckReadable(const std::string& path) {
  TFileStream file(path, TFileStream::fmOpenRead);
  char probe;
  file.Read(&probe, 1);  // a folder opens but cannot be read
}
