#pragma once

#include <memory>
#include <string>
#include <vector>

class TFileStream;

// Reads an attachment as base64 lines of 60 characters (45 bytes each, the
// last line shorter), through a buffer so the file is never held whole.
// Open and read failures raise EInOutError naming the file.
class TAttachmentReader {
 public:
  explicit TAttachmentReader(const std::string& path);
  ~TAttachmentReader();

  // The next line; an exhausted file gives an empty one.
  std::string NextLine();
  bool Exhausted();

  // Raises EInOutError when the file cannot be opened or read.
  static void CheckReadable(const std::string& path);

 private:
  bool Fill();

  std::unique_ptr<TFileStream> file_;
  std::vector<unsigned char> buffer_;
  size_t start_ = 0;
  size_t end_ = 0;
  bool at_end_ = false;
};
