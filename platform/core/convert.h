#pragma once

#include <cstdint>
#include <string>

// Decimal text to integer as the run-time library reads it: optional blanks
// before, a sign, decimal digits or "$"/"0x" hexadecimal; anything else
// raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const std::string& text);
// As StrToInt, but gives `fallback` instead of raising.
int StrToIntDef(const std::string& text, int fallback);
std::string IntToStr(int64_t value);

// Rounds to the nearest integer, ties to the even one (the run-time library's Round).
int64_t RoundHalfEven(long double value);

// a * b / c with a 64-bit intermediate, rounded half away from zero;
// -1 when c is 0 or the result does not fit 32 bits, as Windows does.
int MulDiv(int a, int b, int c);
