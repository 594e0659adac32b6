#pragma once

#include <memory>

#include "gif/gif_encoder.h"
#include "gif/gif_hash_table.h"

// The LZW encoder: strings found through the hash table; a table full at
// code 4094 is answered with a clear code.
class TLZWEncoder final : public TGIFEncoder {
 protected:
  void PutCode(int code) override;
  void ResetCodes() override;
  void EncodePixels() override;

 private:
  // PutCode without the virtual call, for the pixel loop.
  inline void Emit(int code);

  int free_code_ = 0;
  std::unique_ptr<THashTable> hash_table_;
};
