#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gif/colour_lookup.h"

// One weight of a diffusion kernel: dx columns ahead in the direction of
// travel (negative: behind), dy rows down.
struct TKernelWeight {
  int dx, dy, weight;
};

// The current row and the rows below it, one set per channel, with spare
// entries at both ends for the weights that fall outside the picture.
// Rows rotate by exchanging buffers.
class TErrorRows {
 public:
  TErrorRows(int width, int rows, int margin);
  int32_t* At(int channel, int row, int column) {
    return rows_[channel][row].data() + column + margin_;
  }
  // Adds error x weight, per channel, at every kernel position around the
  // column.
  void Spread(int column, int direction, const int error[3],
              std::span<const TKernelWeight> kernel);
  // The used-up current row is cleared and becomes the last one.
  void Rotate();
  // What earlier pixels sent to the given column of the current row.
  void CurrentSums(int column, int32_t sums[3]) {
    for (int c = 0; c < 3; ++c) sums[c] = *At(c, 0, column);
  }

 private:
  int margin_;
  std::array<std::vector<std::vector<int32_t>>, 3> rows_;
};

// Maps the pixels of one picture, row by row in serpentine order, to palette
// indices. The base engine takes the nearest colour; the error-diffusion
// engines first add the spread quantisation error of earlier pixels.
class TDitherEngine {
 public:
  // The lookup stays owned by the caller.
  TDitherEngine(int width, TColorLookup* lookup);
  virtual ~TDitherEngine() = default;
  TDitherEngine(const TDitherEngine&) = delete;
  TDitherEngine& operator=(const TDitherEngine&) = delete;

  // Index of the current pixel; writes the chosen colour and moves one
  // column in the current direction.
  virtual int DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                          int& out_blue);
  // Finishes the row; the next one runs the other way.
  virtual void EndLine();
  // Moves one column in the current direction without mapping a pixel (a
  // transparent pixel that the render leaves out).
  void SkipPixel() { column_ += direction_; }

  int Column() const { return column_; }
  int Direction() const { return direction_; }
  int Width() const { return width_; }

 protected:
  // The diffusion step shared by every error engine: adds (sum + rounding)
  // div divisor to each channel, clamps, looks the colour up and returns the
  // remaining error per channel in `error`.
  int DiffusePixel(int red, int green, int blue, const int32_t sums[3], int divisor,
                   int& out_red, int& out_green, int& out_blue, int error[3]);
  // The same for engines that keep whole rows, spreading by the kernel.
  int DiffuseRowPixel(TErrorRows& rows, int divisor, std::span<const TKernelWeight> kernel,
                      int red, int green, int blue, int& out_red, int& out_green,
                      int& out_blue);

  int direction_ = 1;
  int column_ = 0;
  TColorLookup* lookup_;
  int width_;
};

class TFloydSteinbergDitherer : public TDitherEngine {
 public:
  TFloydSteinbergDitherer(int width, TColorLookup* lookup);
  int DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                  int& out_blue) override;
  void EndLine() override;

 private:
  // One row per channel for the next line, entry of column c at c + 1.
  std::array<std::vector<int32_t>, 3> errors_;
  std::array<int32_t, 3> carried_{};  // 7 x error for the pixel ahead
  std::array<int32_t, 3> pending_{};  // the entry behind, awaiting its 3 x error
  std::array<int32_t, 3> below_{};    // 1 x error for the entry after that
};

// Kernels reaching two columns to each side and two rows down.
class T5by3Ditherer : public TDitherEngine {
 public:
  T5by3Ditherer(int width, TColorLookup* lookup, int divisor);
  int DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                  int& out_blue) override;
  void EndLine() override;

 protected:
  // Weights of the current row and the two below, each from two columns
  // behind to two ahead in the direction of travel.
  using TKernelRows = std::array<std::array<int, 5>, 3>;

  // Each pointer stands at the current column of its row.
  virtual void SpreadError(int32_t* current, int32_t* next, int error,
                           int32_t* after_next) = 0;
  void SpreadByWeights(int32_t* current, int32_t* next, int error, int32_t* after_next,
                       const TKernelRows& weights) const;
  int divisor_;

 private:
  TErrorRows rows_;
};

class TStuckiDitherer : public T5by3Ditherer {
 public:
  TStuckiDitherer(int width, TColorLookup* lookup) : T5by3Ditherer(width, lookup, 42) {}

 protected:
  void SpreadError(int32_t* current, int32_t* next, int error, int32_t* after_next) override;
};

class TSierraDitherer : public T5by3Ditherer {
 public:
  TSierraDitherer(int width, TColorLookup* lookup) : T5by3Ditherer(width, lookup, 32) {}

 protected:
  void SpreadError(int32_t* current, int32_t* next, int error, int32_t* after_next) override;
};

class TJaJuNiDitherer : public T5by3Ditherer {
 public:
  TJaJuNiDitherer(int width, TColorLookup* lookup) : T5by3Ditherer(width, lookup, 48) {}

 protected:
  void SpreadError(int32_t* current, int32_t* next, int error, int32_t* after_next) override;
};

class TSteveArcheDitherer : public TDitherEngine {
 public:
  TSteveArcheDitherer(int width, TColorLookup* lookup);
  int DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                  int& out_blue) override;
  void EndLine() override;

 private:
  TErrorRows rows_;
};

class TBurkesDitherer : public TDitherEngine {
 public:
  TBurkesDitherer(int width, TColorLookup* lookup);
  int DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                  int& out_blue) override;
  void EndLine() override;

 private:
  TErrorRows rows_;
};
