#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gif/gif_exception.h"
#include "gif/gif_writer.h"
#include "platform/core/streams.h"

class TGIFSubImage;

// What both encoders share: the code layout for a minimum code size, the
// bit packer (least significant bit first) and the walk over the pixels in
// stream order (interlaced frames row by row in four passes).
class TGIFEncoder {
 public:
  virtual ~TGIFEncoder() = default;

  // Row y of the pixels: a pointer to its `width` indices, which may be the
  // scratch buffer of that size it is given.
  using TRowReader = std::function<const uint8_t*(int y, uint8_t* scratch)>;

  // Writes the minimum code size (at least 2), the data sub-blocks and the
  // zero block for the pixels, each of which must be below `color_count`.
  void RunEncoder(TStream& stream, int bits, int color_count, const TRowReader& rows, bool interlaced, int height,
                  int width);

 protected:
  virtual void PutCode(int code) { PackCode(code); }
  virtual void ResetCodes();
  // Adds the code above the bits held and writes out every whole byte; the
  // end code also writes out the bits left over.
  void PackCode(int code) {
    accumulator_ = (accumulator_ & ((1u << bit_count_) - 1)) | static_cast<uint32_t>(code) << bit_count_;
    bit_count_ += code_size_;
    while (bit_count_ > 7) {
      writer_->WriteByte(static_cast<uint8_t>(accumulator_));
      accumulator_ >>= 8;
      bit_count_ -= 8;
    }
    if (code == end_code_ && bit_count_ > 0) {
      writer_->WriteByte(static_cast<uint8_t>(accumulator_));
      accumulator_ = 0;
      bit_count_ = 0;
    }
  }
  virtual void EncodePixels() = 0;

  // The next row in stream order; false when the frame is done.
  bool NextSpan(const uint8_t*& span, int64_t& length);
  // Fails with "Color not in color table" unless every pixel is below the
  // colour count; checked before any code is written.
  void CheckPixels() const;

  int color_count_ = 0;
  int min_code_size_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool interlaced_ = false;
  const TRowReader* rows_ = nullptr;
  std::vector<uint8_t> scratch_;
  std::unique_ptr<TGIFWriter> writer_;
  uint32_t accumulator_ = 0;
  int bit_count_ = 0;
  int code_size_ = 0;
  int initial_code_size_ = 0;
  int max_code_ = 0;
  int clear_code_ = 0;
  int end_code_ = 0;
  int first_free_ = 0;
  bool just_cleared_ = false;

 private:
  int row_ = 0;
  int pass_ = 0;
  bool done_ = false;
};

// Writes the frame's pixels as image data with the encoder its picture's
// CompressionKind selects.
void EncodeFrameData(TGIFSubImage& frame, TStream& stream);
