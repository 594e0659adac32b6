/*
 * Reads chunked framing byte by byte and returns chunk data as slices of the caller's buffer. Take
 * returns at once in the data step; otherwise Framing routes each byte to SizeLine or, after the
 * data, to DataEnd. left_ gathers the size, then counts the data still due; a size of 0 ends the
 * body.
 */
#include "http/chunked_body.h"

#include <algorithm>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void TChunkedBody::Reset() {
  state_ = cbReading;
  step_ = stSize;
  left_ = 0;
  digits_ = 0;
  line_ = 0;
}

int TChunkedBody::Take(const char* Data, int Len, const char*& Piece, int& PieceLen) {
  Piece = Data;
  PieceLen = 0;
  int used = 0;
  while (used < Len && state_ == cbReading) {
    if (step_ == stData) {
      PieceLen = static_cast<int>(std::min<int64_t>(left_, Len - used));
      Piece = Data + used;
      left_ -= PieceLen;
      if (left_ == 0) step_ = stDataCr;
      // One slice per call: a 5-byte chunk with 3 bytes here returns them and leaves left_ at 2.
      return used + PieceLen;
    }
    if (!Framing(Data[used++])) state_ = cbInvalid;
  }
  return used;
}

bool TChunkedBody::Framing(char c) { return step_ == stDataCr || step_ == stDataLf ? DataEnd(c) : SizeLine(c); }

bool TChunkedBody::SizeLine(char c) {
  if (++line_ > kMaxSizeLine) return false;
  if (c == '\n') {
    if (digits_ == 0) return false;
    line_ = 0;
    digits_ = 0;
    if (left_ == 0)
      state_ = cbDone;
    else
      step_ = stData;
    return true;
  }
  if (step_ == stSizeLineEnd) return false;  // a CR stands only before the LF
  if (c == '\r') {
    step_ = stSizeLineEnd;
    return true;
  }
  if (step_ == stExtension) return true;
  if (step_ == stSize && HexValue(c) >= 0) {
    if (++digits_ > kMaxSizeDigits) return false;
    // "1A" gives 1, then 1*16+10 = 26.
    left_ = left_ * 16 + HexValue(c);
    return true;
  }
  if (digits_ == 0) return false;
  if (c == ';') {
    step_ = stExtension;
    return true;
  }
  // From here a further digit fails, since only stSize takes digits.
  step_ = stAfterSize;  // blanks may stand between the size and the line end
  return c == ' ' || c == '\t';
}

bool TChunkedBody::DataEnd(char c) {
  if (step_ == stDataCr && c == '\r') {
    step_ = stDataLf;
    return true;
  }
  // A bare LF also ends the data.
  if (c != '\n') return false;
  step_ = stSize;
  return true;
}
