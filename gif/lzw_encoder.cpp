#include "gif/lzw_encoder.h"

void TLZWEncoder::PutCode(int code) {
  TGIFEncoder::PutCode(code);
  if (just_cleared_) {
    code_size_ = initial_code_size_;
    max_code_ = (1 << code_size_) - 1;
    just_cleared_ = false;
  } else if (free_code_ > max_code_ && code_size_ < 12) {
    ++code_size_;
    max_code_ = code_size_ == 12 ? 4096 : (1 << code_size_) - 1;
  }
}

void TLZWEncoder::ResetCodes() {
  TGIFEncoder::ResetCodes();
  hash_table_->EmptyTable();
  free_code_ = first_free_;
}

void TLZWEncoder::EncodePixels() {
  hash_table_ = std::make_unique<THashTable>();
  ResetCodes();
  const uint8_t* span;
  int64_t length;
  bool first = true;
  while (NextSpan(span, length)) {
    for (int64_t i = 0; i < length; ++i) {
      uint8_t pixel = span[i];
      CheckPixel(pixel);
      if (first) {
        prefix_ = pixel;
        first = false;
        continue;
      }
      uint32_t key = static_cast<uint32_t>(prefix_) << 8 | pixel;
      int code = hash_table_->FindEntry(key);
      if (code >= 0) {
        prefix_ = code;
        continue;
      }
      PutCode(prefix_);
      prefix_ = pixel;
      if (free_code_ > 4094 || !hash_table_->PutEntry(key, free_code_)) {
        ResetCodes();
      } else {
        ++free_code_;
      }
    }
  }
  PutCode(prefix_);
  hash_table_.reset();
}
