#pragma once

#include <string>

class TBitmap;

// JPEG through libjpeg. Colour pictures decode to 24 bits; grey pictures go
// through libjpeg's colour quantiser to 236 greys in an 8-bit bitmap.
// Failures raise EInvalidGraphic with libjpeg's message, and `out` is left
// untouched; a size beyond kMaxBitmapBytes is refused before decoding.
void DecodeJpeg(const std::string& data, TBitmap& out);

// Baseline JPEG with libjpeg's default settings at the given quality (IJG
// scaling, 1 to 100).
std::string EncodeJpeg(const TBitmap& bitmap, int quality);
