#pragma once

#include <memory>

#include "gif/gif_encoder.h"
#include "gif/gif_hash_table.h"

// The LZW encoder: strings found through the hash table; a table full at
// code 4094 is answered with a clear code.
class TLZWEncoder : public TGIFEncoder {
 public:
  using TGIFEncoder::TGIFEncoder;

 protected:
  void PutCode(int code) override;
  void ResetCodes() override;
  void EncodePixels() override;

 private:
  int prefix_ = 0;
  int free_code_ = 0;
  std::unique_ptr<THashTable> hash_table_;
};
