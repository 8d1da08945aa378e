/*
 * Pins results at the limits of the numeric helpers: saturating casts and arithmetic, float
 * rounding, comparison and checked integers. Hand-picked values cover casts and rounding, while
 * the arithmetic is walked exhaustively for both 8-bit types. Checked integers are compared by
 * wrapped value and state bits together.
 */
#include "core/numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/checked_int.h"
#include "core/primitives.h"

namespace {

TEST(NumericTest, SaturatingCastIsDefinedForEveryFloat) {
  EXPECT_EQ(SaturatingCast<int32_t>(NAN), 0);
  // Floats just below 2^31 lie 128 apart, so 2147483520 is the last that fits int32_t and
  // 2147483648 the first that must be clamped.
  EXPECT_EQ(SaturatingCast<int32_t>(2147483520.0f), 2147483520);
  EXPECT_EQ(SaturatingCast<int32_t>(2147483648.0f), INT32_MAX);
  EXPECT_EQ(SaturatingCast<int32_t>(-INFINITY), INT32_MIN);
  EXPECT_EQ(SaturatingCast<int32_t>(-1.9), -1);
  EXPECT_EQ(SaturatingCast<uint8_t>(-1.9f), 0);
  EXPECT_EQ(SaturatingCast<uint64_t>(0x1p64), UINT64_MAX);
  EXPECT_EQ(SaturatingCast<int32_t>(UINT32_MAX), INT32_MAX);
}

TEST(NumericTest, RoundToIntTakesHalvesAwayFromZero) {
  // 0.49999997f is the largest float below one half; adding 0.5f to it gives 1, so rounding by
  // adding and truncating would answer 1.
  const std::pair<float, int32_t> cases[] = {
      {2.5f, 3},         {-2.5f, -3},        {0.49999997f, 0}, {8388609, 8388609},
      {3e9f, INT32_MAX}, {-3e9f, INT32_MIN}, {NAN, 0}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(KV_RoundToInt(value), expected) << value;
}

template <typename T>
void CheckEveryPair() {
  // Counting in int lets ++a pass kMax and end the loop, and keeps a * b exact before the clamp,
  // at most 255 * 255 = 65025.
  constexpr int kMin = std::numeric_limits<T>::min(), kMax = std::numeric_limits<T>::max();
  for (int a = kMin; a <= kMax; ++a) {
    for (int b = kMin; b <= kMax; ++b) {
      ASSERT_EQ(SaturatingAdd<T>(a, b), std::clamp(a + b, kMin, kMax)) << a << " " << b;
      ASSERT_EQ(SaturatingSubtract<T>(a, b), std::clamp(a - b, kMin, kMax)) << a << " " << b;
      ASSERT_EQ(SaturatingMultiply<T>(a, b), std::clamp(a * b, kMin, kMax)) << a << " " << b;
    }
  }
}

TEST(NumericTest, SaturatingArithmeticClampsTheExactResult) {
  CheckEveryPair<int8_t>();
  CheckEveryPair<uint8_t>();
}

TEST(NumericTest, CompareUInt32OrdersValuesThatAreFarApart) {
  // high - low is 0xEFFFFFFF, negative as int32_t, so the sign of the difference would give the
  // wrong order.
  const uint32_t low = 1, high = 0xF0000000;
  EXPECT_EQ(KV_CompareUInt32(&low, &high), -1);
  EXPECT_EQ(KV_CompareUInt32(&high, &low), 1);
  EXPECT_EQ(KV_CompareUInt32(&high, &high), 0);
}

template <typename T>
struct CheckedCase {
  CheckedInt<T> result;
  T value;
  uint32_t state;
};

template <typename T>
void ExpectCases(std::initializer_list<CheckedCase<T>> cases) {
  for (const CheckedCase<T>& c : cases) {
    EXPECT_EQ(std::pair(c.result.value(), c.result.state()), std::pair(c.value, c.state))
        << "case " << &c - cases.begin();
  }
}

TEST(CheckedIntTest, SignedResultsWrapAndRememberTheDirection) {
  using Int = CKV_CheckedInt32;
  // The value wraps modulo 2^32, and a state bit once set stays: multiplying by 0 afterwards still
  // reports it.
  ExpectCases<int32_t>({
      {Int(INT32_MAX) + 1, INT32_MIN, kCheckedAboveRange},
      {Int(INT32_MIN) + -1, INT32_MAX, kCheckedBelowRange},
      {Int(65536) * 65536, 0, kCheckedAboveRange},
      {Int(-65536) * 65536, 0, kCheckedBelowRange},
      {Int(INT32_MIN) / -1, INT32_MIN, kCheckedAboveRange},
      {Int(7) / -2, -3, 0},
      {Int(7) / 0, 0, kCheckedBelowRange | kCheckedAboveRange},
      {(Int(INT32_MAX) + 1) * 0, 0, kCheckedAboveRange},
      {Int(0) * (Int(INT32_MAX) + 1), 0, kCheckedAboveRange},
      {Int(1) + (size_t{1} << 32), 1, kCheckedAboveRange},
  });
}

TEST(CheckedIntTest, UnsignedResultsRememberNegativeOperands) {
  using Uint = CKV_CheckedUint32;
  constexpr uint32_t kBoth = kCheckedBelowRange | kCheckedAboveRange;
  // AddInt(-1) on 5 sets both bits: -1 is below the range, and 5 + 4294967295 passes the upper end
  // before wrapping to 4.
  ExpectCases<uint32_t>({
      {Uint(UINT32_MAX).AddAssign(1u), 0, kCheckedAboveRange},
      {Uint(5).AddInt(-1), 4, kBoth},
      {Uint(0).AddAssign(-1), UINT32_MAX, kCheckedBelowRange},
      {Uint(65536).MultiplyUint(65536), 0, kCheckedAboveRange},
      {Uint(3).MultiplyInt(-2), 4294967290, kBoth},
      {Uint(3).MultiplyCheckedInt(CKV_CheckedInt32(65536) * 65536), 0, kCheckedAboveRange},
      {Uint(3).MultiplyAssign(5), 15, 0},
  });
}

}  // namespace
