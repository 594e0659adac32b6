/*
 * Turns doubles and times into the writer's fixed text forms. FormatReal takes the 15-digit
 * scientific form from std::to_chars, which ignores the locale, and places the decimal point
 * itself. FormatNumber rounds to two decimals and then reuses FormatReal. The date forms are built
 * from two-digit fields.
 */
#include "pdf/pdf_number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Truncation toward zero that stays defined for any double: values past the
// 64-bit range are already whole numbers and keep their size.
double TruncateThrough64Bit(double x) {
  // NaN has no integer to cast to, so it becomes 0.
  if (std::isnan(x)) return 0;
  constexpr double kLimit = 9223372036854775807.0;  // 2^63
  if (x >= kLimit || x <= -kLimit) return x;
  return static_cast<double>(static_cast<int64_t>(x));
}

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string FormatReal(double value) {
  // Zero, infinities and NaN all print as 0; this also keeps -0 from showing a sign.
  if (!std::isfinite(value) || value == 0) return "0";
  // 15 significant digits in scientific form, then placed as plain decimals.
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string sci(buf, result.ptr);
  bool negative = sci[0] == '-';
  size_t e_pos = sci.find('e');
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e_pos; ++i)
    if (sci[i] != '.') digits += sci[i];
  int exponent = std::atoi(sci.c_str() + e_pos + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // Example: 0.057 gives 5.70000000000000e-02, which trims to digits 57 with exponent -2, so this
  // branch writes 0.057.
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    auto int_len = static_cast<size_t>(exponent) + 1;
    // Example: 1234.5 gives digits 12345 with int_len 4, so the else branch writes 1234.5, while
    // 842 fits exactly as 842.
    if (digits.size() <= int_len) {
      out += digits;
      out.append(int_len - digits.size(), '0');
    } else {
      out += digits.substr(0, int_len);
      out += '.';
      out += digits.substr(int_len);
    }
  }
  return out;
}

std::string FormatNumber(double value) {
  // Example: 0.126 gives 12.6 + 0.5 = 13.1, truncated to 13; the product with 0.01 is not exact in
  // binary, but 15 digits print it as 0.13.
  return FormatReal(TruncateThrough64Bit(value * 100 + 0.5) * 0.01);
}

std::string FormatPdfDate(const std::tm& when) {
  std::string out = "D:";
  int year = when.tm_year + 1900;
  AppendTwoDigits(out, year / 100);
  AppendTwoDigits(out, year % 100);
  // tm_mon counts from 0, and each field keeps only its last two digits.
  AppendTwoDigits(out, when.tm_mon + 1);
  AppendTwoDigits(out, when.tm_mday);
  AppendTwoDigits(out, when.tm_hour);
  AppendTwoDigits(out, when.tm_min);
  AppendTwoDigits(out, when.tm_sec);
  return out;
}

std::string FormatPdfDate(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return FormatPdfDate(local);
}
