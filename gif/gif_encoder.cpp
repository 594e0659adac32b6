/*
 * Writes one frame's image data: RunEncoder emits the minimum code size byte, sets up the code
 * layout and bit packer, checks every pixel against the colour count, lets the subclass's
 * EncodePixels send codes through PutCode, then ends with the end code, the writer's Finish and a
 * zero byte. Subclasses pull rows through NextSpan, which walks them in stream order and keeps its
 * row and pass between calls. EncodeFrameData picks the run-length or LZW subclass from the
 * picture's compression kind.
 */
#include "gif/gif_encoder.h"

#include <algorithm>

#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "gif/lzw_encoder.h"
#include "gif/rle_encoder.h"

void TGIFEncoder::RunEncoder(TStream& stream, int bits, int color_count, const TRowReader& rows, bool interlaced,
                             int height, int width) {
  // Example: bits 1 gives minimum 2, so clear code 4, end code 5, first free 6, and codes start 3
  // bits wide with max code 7.
  min_code_size_ = std::max(bits, 2);
  WriteByte(stream, static_cast<uint8_t>(min_code_size_));
  color_count_ = color_count;
  rows_ = &rows;
  scratch_.resize(static_cast<size_t>(std::max(width, 0)));
  interlaced_ = interlaced;
  height_ = height;
  width_ = width;
  writer_ = std::make_unique<TGIFWriter>(stream);
  initial_code_size_ = code_size_ = min_code_size_ + 1;
  max_code_ = (1 << code_size_) - 1;
  clear_code_ = 1 << min_code_size_;
  end_code_ = clear_code_ + 1;
  first_free_ = clear_code_ + 2;
  accumulator_ = 0;
  bit_count_ = 0;
  row_ = 0;
  pass_ = 0;
  done_ = false;
  // With no row reader or an empty frame only the end code is written.
  if (rows && width > 0 && height > 0) {
    CheckPixels();
    EncodePixels();
  }
  PutCode(end_code_);
  writer_->Finish();
  WriteByte(stream, 0);
}

void TGIFEncoder::ResetCodes() {
  just_cleared_ = true;
  PutCode(clear_code_);
}

void TGIFEncoder::CheckPixels() const {
  if (color_count_ >= 256) return;
  uint8_t highest = 0;
  std::vector<uint8_t> scratch(scratch_.size());
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = (*rows_)(y, scratch.data());
    for (int x = 0; x < width_; ++x) highest = std::max(highest, row[x]);
  }
  if (highest >= color_count_) throw GIFException(sColorNotInTable);
}

bool TGIFEncoder::NextSpan(const uint8_t*& span, int64_t& length) {
  if (done_) return false;
  static const int kStart[4] = {0, 4, 2, 1};
  static const int kStep[4] = {8, 8, 4, 2};
  // A loop, since a pass's start row can lie past the frame: height 5 yields rows 0, 4, 2, 1, 3,
  // skipping no pass's rows twice.
  while (row_ >= height_) {
    if (!interlaced_ || ++pass_ == 4) {
      done_ = true;
      return false;
    }
    row_ = kStart[pass_];
  }
  span = (*rows_)(row_, scratch_.data());
  length = width_;
  row_ += interlaced_ ? kStep[pass_] : 1;
  return true;
}

void EncodeFrameData(TGIFSubImage& frame, TStream& stream) {
  TGIFImage* image = frame.Image();
  int bits;
  int count;
  if (frame.ColorMap().Count() > 0) {
    count = frame.ColorMap().Count();
    bits = frame.ColorMap().IndexBits();
  } else {
    bits = image ? image->SaveBitsPerPixel() : 0;
    count = 1 << bits;
  }
  std::unique_ptr<TGIFEncoder> encoder;
  if (image && image->CompressionKind() == ckRunLength) {
    encoder = std::make_unique<TRLEEncoder>();
  } else {
    encoder = std::make_unique<TLZWEncoder>();
  }
  encoder->RunEncoder(
      stream, bits, count, [&frame](int y, uint8_t* scratch) { return frame.ReadRow(y, scratch); },
      frame.Interlaced(), frame.Height(), frame.Width());
}
