#pragma once

#include <cstdint>

// The framing of a chunked reply body: each chunk is its size in hexadecimal
// on a line of its own (an extension after ";" is ignored), its data and a
// line end; a chunk of size 0 ends the body (what follows it, trailer
// fields included, is not read). The body is handed over as it arrives, in
// pieces of any size.
class TChunkedBody {
 public:
  enum TState { cbReading, cbDone, cbInvalid };

  // Reads framing from the front of Data up to the next chunk data, which
  // goes into Piece (at most PieceLen bytes, 0 when none came); returns the
  // bytes used, chunk data included. Call again with the rest.
  int Take(const char* Data, int Len, const char*& Piece, int& PieceLen);
  TState State() const { return state_; }
  void Reset();

 private:
  enum TStep { stSize, stAfterSize, stExtension, stSizeLineEnd, stData, stDataCr, stDataLf };
  // A size line longer than this (extensions included) is no framing.
  static constexpr int kMaxSizeLine = 4096;
  // Fifteen hexadecimal digits keep a size well inside 64 bits.
  static constexpr int kMaxSizeDigits = 15;

  // One byte of framing; false when it cannot be one.
  bool Framing(char c);
  bool SizeLine(char c);
  bool DataEnd(char c);  // the line end after a chunk's data

  TState state_ = cbReading;
  TStep step_ = stSize;
  int64_t left_ = 0;  // of the current chunk's size, then of its data
  int digits_ = 0;
  int line_ = 0;
};
