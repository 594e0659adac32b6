#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>

// giflib, the peer the GIF benchmarks compare with, reading a whole file
// held in memory (DGifSlurp); the file is closed with the object.
namespace bench {

class GiflibFile {
 public:
  explicit GiflibFile(const std::string& bytes) : bytes_(bytes) {
    int error = 0;
    gif_ = DGifOpen(this, ReadFromMemory, &error);
    if (gif_ != nullptr) DGifSlurp(gif_);
  }
  ~GiflibFile() {
    int error = 0;
    if (gif_ != nullptr) DGifCloseFile(gif_, &error);
  }
  GiflibFile(const GiflibFile&) = delete;
  GiflibFile& operator=(const GiflibFile&) = delete;

  GifFileType* operator->() const { return gif_; }
  GifFileType* Get() const { return gif_; }

 private:
  static int ReadFromMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* file = static_cast<GiflibFile*>(gif->UserData);
    const size_t count = std::min<size_t>(static_cast<size_t>(n), file->bytes_.size() - file->at_);
    std::memcpy(out, file->bytes_.data() + file->at_, count);
    file->at_ += count;
    return static_cast<int>(count);
  }

  const std::string& bytes_;
  size_t at_ = 0;
  GifFileType* gif_ = nullptr;
};

}  // namespace bench
