/*
 * Tests the number helpers: text to integer and back, half-even rounding, a multiply-then-divide
 * that rounds, and a real type with a 40-bit significand. Bad text raises EConvertError, while
 * MulDiv reports failure by returning -1.
 */
#include <gtest/gtest.h>

#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/core/real48.h"

// Leading blanks, a sign and a hex prefix of $ or 0x are accepted, so "$1F" is 1*16+15 = 31. The
// lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit an int
// before it is negated.
TEST(StrToInt, ReadsWhatTheRunTimeLibraryReads) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"0", 0}, {"42", 42}, {"-17", -17}, {"+5", 5}, {"  12", 12}, {"$1F", 31}, {"0x10", 16},
               {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesNonNumbersNamingTheText) {
  // Trailing or inner blanks, a lone sign or prefix, and one past the int maximum are all refused.
  // The message quotes the text exactly as it was given.
  for (const char* text : {"", "12a", "1 2", "abc", "12 ", "2147483648", "-", "$"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid integer value");
    }
  }
  EXPECT_EQ(StrToIntDef("x", 7), 7);
}

TEST(IntToStr, WritesPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-12), "-12");
  EXPECT_EQ(IntToStr(1234567890123LL), "1234567890123");
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  struct Case {
    long double in;
    int64_t out;
  } cases[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {0.5L, 0}, {1.5L, 2}, {2.4999L, 2}, {2.5001L, 3}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << static_cast<double>(c.in);
}

TEST(MulDiv, FollowsWindows) {
  // The product is divided and rounded half away from zero: 30/4 = 7.5 gives 8 and 7/2 = 3.5 gives
  // 4. A result outside int or a zero divisor gives -1; the last case needs 2^32 in the product
  // before the division by 8 brings it to 2^29.
  EXPECT_EQ(MulDiv(10, 3, 4), 8);      // 7.5 rounds away from zero
  EXPECT_EQ(MulDiv(-10, 3, 4), -8);
  EXPECT_EQ(MulDiv(10, 3, -4), -8);
  EXPECT_EQ(MulDiv(7, 1, 2), 4);
  EXPECT_EQ(MulDiv(1 << 30, 8, 4), -1);  // does not fit
  EXPECT_EQ(MulDiv(5, 5, 0), -1);
  EXPECT_EQ(MulDiv(1 << 30, 4, 8), 1 << 29);  // 64-bit intermediate
}

TEST(Real48, KeepsFortyBitsOfSignificand) {
  // 1/3 held in 40 bits differs from the double value, and is exact to 2^-41.
  Real48 third = 1.0L / 3.0L;
  EXPECT_NE(static_cast<double>(third), 1.0 / 3.0);
  EXPECT_NEAR(static_cast<double>(third), 1.0 / 3.0, 1e-12);
  // A value that becomes whole when scaled by 2^41 has no bits below 2^-41.
  long double scaled = static_cast<long double>(third) * (1LL << 41);
  EXPECT_EQ(scaled, std::nearbyint(scaled));
  // Whole numbers and short binary fractions are held exactly.
  EXPECT_EQ(static_cast<long double>(Real48(354.0L / 177.0L)), 2.0L);
  EXPECT_EQ(static_cast<long double>(Real48(0.625L)), 0.625L);
  // Ties go to the even significand: the step at 1.0 is 2^-39.
  EXPECT_EQ(static_cast<long double>(Real48(1.0L + std::ldexp(1.0L, -40))), 1.0L);
  EXPECT_EQ(static_cast<long double>(Real48(1.0L + 3 * std::ldexp(1.0L, -40))), 1.0L + std::ldexp(1.0L, -38));
  // Sums round after each step.
  Real48 sum = 0;
  for (int i = 0; i < 10; ++i) sum += 0.1L;
  EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-11);
}
