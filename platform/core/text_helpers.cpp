#include "platform/core/text_helpers.h"

#include <algorithm>
#include <cerrno>

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"

namespace {

constexpr int64_t kChunkSize = 2048;

void Split(size_t found, size_t separator_length, const std::string& text, std::string& before,
           std::string& after) {
  if (found == std::string::npos) {
    before.clear();
    after = text;
    return;
  }
  before = text.substr(0, found);
  after = text.substr(found + separator_length);
}

}  // namespace

std::string ReadFileToString(const std::string& file_name) {
  TFileStream file(file_name, TFileStream::fmOpenRead);
  const int64_t size = file.Size();
  // No reserve from the size: a folder reports a size it cannot deliver.
  std::string result;
  char chunk[kChunkSize];
  for (int64_t position = 0; position < size;) {
    const size_t wanted = static_cast<size_t>(std::min(kChunkSize, size - position));
    // The file shrank under us: a short read is a read failure, not a shorter text.
    if (file.Read(chunk, wanted) != wanted)
      throw EInOutError("Cannot read file \"" + file_name + "\": the file ended early", EIO);
    result.append(chunk, wanted);
    position += static_cast<int64_t>(wanted);
  }
  return result;
}

void ReplaceText(const std::string& old_text, const std::string& new_text, std::string& text) {
  if (old_text.empty()) return;
  for (size_t from = text.find(old_text); from != std::string::npos;
       from = text.find(old_text, from + new_text.size())) {
    text.replace(from, old_text.size(), new_text);
  }
}

void SplitAtChar(char separator, const std::string& text, std::string& before, std::string& after) {
  Split(text.find(separator), 1, text, before, after);
}

void SplitAtText(const std::string& separator, const std::string& text, std::string& before,
                 std::string& after) {
  // An empty separator is never found, as in a plain text search.
  Split(separator.empty() ? std::string::npos : text.find(separator), separator.size(), text, before,
        after);
}
