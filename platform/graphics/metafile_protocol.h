#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// What the program and its metafile helper say to each other over the
// socket that is the helper's standard input and output.

#if defined(__SANITIZE_ADDRESS__)
#define METAFILE_HELPER_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define METAFILE_HELPER_UNDER_ASAN 1
#endif
#endif

// The longest arguments of a request and message of a refusal.
inline constexpr uint32_t kLongestMessage = 4096;

// The request: a tag byte, a 32-bit length, that many bytes of arguments
// each followed by a space; the file's bytes follow.
inline constexpr char kRequest = 'Q';
// The replies: a tag byte, a 32-bit length, that many bytes.
inline constexpr char kSize = 'S';   // the picture's width and height, 32 bits each
inline constexpr char kRows = 'R';   // the drawing's next rows, 32-bit premultiplied
inline constexpr char kDone = 'D';   // nothing follows
inline constexpr char kError = 'E';  // why the file is refused

// A request's arguments: the mode ("convert" or "draw"), the data
// allowance, the time limit in seconds, the header's kind, sized, width and
// height, the bytes' count; for a drawing, its frame and area too.
inline constexpr size_t kConvertArgs = 8, kDrawArgs = 14;

// A field in kB of a process's status file, in bytes; 0 where it is missing.
inline uint64_t StatusBytes(const std::string& status, const char* field) {
  std::ifstream in(status);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::strtoull(line.c_str() + std::strlen(field), nullptr, 10) << 10;
  return 0;
}
