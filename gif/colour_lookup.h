#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gif/palette.h"

// Maps a colour to a palette index and reports the colour that index holds.
class TColorLookup {
 public:
  explicit TColorLookup(int colors) : colors_(colors) {}
  virtual ~TColorLookup() = default;
  TColorLookup(const TColorLookup&) = delete;
  TColorLookup& operator=(const TColorLookup&) = delete;

  // Number of colours the lookup can return; 0 means it cannot map anything.
  int Colors() const { return colors_; }
  virtual int NearestIndex(int red, int green, int blue, int& out_red, int& out_green,
                           int& out_blue) = 0;

 protected:
  int colors_;
};

// Nearest colour of any palette, remembered per 5:5:5 cell: the first colour
// asked in a cell decides the index for the whole cell. A colour that is
// itself in the palette always gets its own entry, also in a cell that other
// palette colours share.
class TFastColorLookup : public TColorLookup {
 public:
  explicit TFastColorLookup(const TPalette& palette);
  int NearestIndex(int red, int green, int blue, int& out_red, int& out_green,
                   int& out_blue) override;

 private:
  static int Cell(int red, int green, int blue) {
    return (red >> 3) | ((green >> 3) << 5) | ((blue >> 3) << 10);
  }
  TPalette entries_;
  std::vector<int16_t> cache_;
  // Cells holding two or more palette colours: those colours in palette order.
  std::vector<uint8_t> shared_;
  std::vector<std::vector<uint8_t>> shared_entries_;
};

// The 216-colour web cube; the palette is not consulted.
class TNetscapeColorLookup : public TColorLookup {
 public:
  TNetscapeColorLookup() : TColorLookup(216) {}
  int NearestIndex(int red, int green, int blue, int& out_red, int& out_green,
                   int& out_blue) override;
};

// 256 greys; the index is the grey value.
class TGrayScaleLookup : public TColorLookup {
 public:
  TGrayScaleLookup() : TColorLookup(256) {}
  int NearestIndex(int red, int green, int blue, int& out_red, int& out_green,
                   int& out_blue) override;
};

// Black (index 0) or white (index 1) by weighted brightness.
class TMonochromeLookup : public TColorLookup {
 public:
  TMonochromeLookup() : TColorLookup(2) {}
  int NearestIndex(int red, int green, int blue, int& out_red, int& out_green,
                   int& out_blue) override;
};
