#pragma once

#include <cmath>

// A value held as the run-time library's 6-byte real: after each store the
// significand is rounded to 40 bits (ties to even). Arithmetic runs in the
// 80-bit extended type, as the original's floating-point unit did, so sums
// and quotients round exactly where the original rounded them.
class Real48 {
 public:
  Real48() = default;
  Real48(long double value) : value_(Round(value)) {}  // NOLINT: stores round, like an assignment
  operator long double() const { return value_; }        // NOLINT

  Real48& operator+=(long double v) { return *this = value_ + v; }
  Real48& operator-=(long double v) { return *this = value_ - v; }

  static long double Round(long double value) {
    if (value == 0 || !std::isfinite(value)) return value;
    int exponent = 0;
    long double fraction = std::frexp(value, &exponent);  // 0.5 <= |fraction| < 1
    // rint rounds like nearbyint (to nearest, ties to even) but skips saving
    // the floating-point environment, which costs tens of nanoseconds a call.
    return std::ldexp(std::rint(std::ldexp(fraction, 40)), exponent - 40);
  }

 private:
  long double value_ = 0;
};
