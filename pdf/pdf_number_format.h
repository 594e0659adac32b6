#pragma once

#include <ctime>
#include <string>

// Number and date forms of the writer. None depends on the user's locale:
// "." is always the decimal point and no exponent is ever written.

// A real with up to 15 significant digits in plain decimal notation,
// trailing zeros dropped: 0.57 -> "0.57", 1.5 -> "1.5", 842 -> "842".
std::string FormatReal(double value);

// An operand of the content stream: cut to two decimals, halves rounding up
// (toward zero for negatives: -1.234 -> "-1.22"), then written as FormatReal.
std::string FormatNumber(double value);

// "D:YYYYMMDDHHmmSS" of the given broken-down local time, no time zone.
std::string FormatPdfDate(const std::tm& when);
std::string FormatPdfDate(std::time_t when);  // in local time
