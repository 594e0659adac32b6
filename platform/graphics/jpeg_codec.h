#pragma once

#include <cstdint>
#include <string>

class TBitmap;

// The size of a JPEG picture as decoding will give it, and whether it is grey.
struct TJpegHeader {
  int Width = 0;
  int Height = 0;
  bool Grey = false;
};

// JPEG through libjpeg. Colour pictures (CMYK and YCCK too) decode to 24
// bits; grey pictures go through libjpeg's colour quantiser to 236 greys in
// an 8-bit bitmap. Failures and damaged data raise EInvalidGraphic with the
// reason, and `out` is left untouched; a size beyond kMaxBitmapBytes, an
// unknown colour space, more than 500 scans, or a progressive picture whose
// scans times pixels exceed 5,000 megapixels is refused before decoding.
void DecodeJpeg(const std::string& data, TBitmap& out);
// Reads only the header, with the same refusals as DecodeJpeg for a damaged
// header or a size beyond kMaxBitmapBytes; damaged picture data goes unseen.
TJpegHeader ReadJpegHeader(const std::string& data);

// Baseline JPEG with libjpeg's default settings at the given quality (IJG
// scaling, 1 to 100), fed row by row. A picture the format cannot hold is
// refused with kJpegTooLarge before any work.
std::string EncodeJpeg(const TBitmap& bitmap, int quality);

// The format holds at most 65500 pixels a side; libjpeg's own words for more.
constexpr int kMaxJpegSide = 65500;
inline constexpr const char* kJpegTooLarge = "Maximum supported image dimension is 65500 pixels";
bool JpegCanHold(int64_t width, int64_t height);
