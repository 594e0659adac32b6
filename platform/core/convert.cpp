/*
 * Parses and prints integers and holds the rounding helpers. StrToInt and StrToIntDef share
 * ParseInt and differ only in whether a failure raises. RoundHalfEven rounds in the current
 * floating-point rounding mode. MulDiv scales through a 64-bit product.
 */
#include "platform/core/convert.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/exceptions.h"

namespace {

bool ParseInt(const std::string& text, int& out) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // The sign comes before the "$" or "0x" prefix, so "-$1F" reads -31. Trailing blanks are not
  // skipped and make the text invalid.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  int64_t value = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value, base);
  if (ec != std::errc() || end != last) return false;
  if (negative) value = -value;
  // The range is checked after negating, so "-2147483648" fits although 2147483648 alone would
  // not.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int StrToInt(const std::string& text) {
  int value = 0;
  if (!ParseInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

int StrToIntDef(const std::string& text, int fallback) {
  int value = 0;
  return ParseInt(text, value) ? value : fallback;
}

std::string IntToStr(int64_t value) {
  char buf[24];
  // 24 bytes hold the 20 characters of the most negative int64 value.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

int64_t RoundHalfEven(long double value) {
  // rintl: the default rounding mode, without nearbyintl's costly save of the FPU state.
  return static_cast<int64_t>(std::rintl(value));
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = static_cast<int64_t>(a) * b;
  int64_t magnitude = (product < 0 ? -product : product);
  int64_t divisor = (c < 0 ? -static_cast<int64_t>(c) : c);
  // Adding half the divisor to the magnitude rounds halves away from zero: MulDiv(3, 1, 2) is (3 +
  // 1) / 2 = 2, and MulDiv(-3, 1, 2) is -2.
  int64_t quotient = (magnitude + divisor / 2) / divisor;
  if ((product < 0) != (c < 0)) quotient = -quotient;
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(quotient);
}
