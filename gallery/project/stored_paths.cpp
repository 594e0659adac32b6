#include "gallery/project/stored_paths.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/core/string_list.h"
#include "platform/core/text_encoding.h"

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Files written before names kept their bytes, and by the Windows program,
// hold Windows-1252: that reading wins unless only the bytes name a file.
std::string PathOfNonUtf8Bytes(const std::string& bytes) {
  const std::string text = Win1252ToUtf8(bytes);
  return !Exists(text) && Exists(bytes) ? bytes : text;
}

}  // namespace

std::string PathFileBytes(const std::string& path, size_t width) {
  return IsValidUtf8(path) ? EncodeFileTextCut(path, width) : path.substr(0, width);
}

std::string PathOfFileBytes(const std::string& bytes) {
  return IsValidUtf8(bytes) ? bytes : PathOfNonUtf8Bytes(bytes);
}

std::string PathListFileBytes(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += path + "\r\n";
  if (IsValidUtf8(text)) return EncodeFileText(text);
  // Bytes that are no text make the file Windows-1252 for its reader.
  const bool win1252 = std::all_of(paths.begin(), paths.end(), [](const std::string& path) {
    return !IsValidUtf8(path) || FitsWin1252(path);
  });
  std::string bytes;
  for (const std::string& path : paths)
    bytes += (win1252 && IsValidUtf8(path) ? Utf8ToWin1252(path) : path) + "\r\n";
  return bytes;
}

std::vector<std::string> PathListOfFileBytes(const std::string& bytes) {
  TStringList lines;
  lines.SetText(bytes);
  std::vector<std::string> paths = lines.Lines();
  if (!IsValidUtf8(bytes)) std::transform(paths.begin(), paths.end(), paths.begin(), PathOfNonUtf8Bytes);
  return paths;
}
