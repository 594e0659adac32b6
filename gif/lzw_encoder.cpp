/*
 * Encodes pixels with LZW: the longest string found in the hash table grows pixel by pixel; when a
 * pixel breaks it, its code is written and string plus pixel becomes entry free_code_.
 */
#include "gif/lzw_encoder.h"

void TLZWEncoder::PutCode(int code) { Emit(code); }

inline void TLZWEncoder::Emit(int code) {
  PackCode(code);
  // A code written while just_cleared_ is set keeps the old width; the codes after it start again
  // at initial_code_size_.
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
  THashTable& table = *hash_table_;
  ResetCodes();
  const uint8_t* span;
  int64_t length;
  bool first = true;
  int prefix = 0;  // the code of the longest string matched so far
  while (NextSpan(span, length)) {
    int64_t i = 0;
    if (first) {
      prefix = span[i++];
      first = false;
    }
    for (; i < length; ++i) {
      uint8_t pixel = span[i];
      int free_slot;
      int code = table.FindEntry(prefix, pixel, free_slot);
      if (code >= 0) {
        prefix = code;
        continue;
      }
      Emit(prefix);
      const int prefix_of_entry = prefix;
      prefix = pixel;
      // Code 4095 is never handed out: reaching it, or finding no free hash slot, clears the
      // table, and the pixel that broke the string starts the next one.
      if (free_code_ > 4094 || free_slot < 0) {
        ResetCodes();
      } else {
        table.PutEntryAt(free_slot, static_cast<uint32_t>(prefix_of_entry) << 8 | pixel, free_code_++);
      }
    }
  }
  PutCode(prefix);
  hash_table_.reset();
}
