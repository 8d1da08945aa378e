/*
 * Checks rectangles and matrices with small numbers whose results are mostly exact in float, so
 * they are compared without a tolerance. The integer rectangle lists left, top, right, bottom,
 * while the float rectangle lists its two x bounds and then its two y bounds. The helpers work on
 * copies, so the operands can be used again in later checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/geometry/matrix.h"
#include "core/geometry/matrix3x3.h"
#include "core/geometry/rect.h"

namespace {

template <typename Rect>
Rect Intersection(Rect a, const Rect& b) {
  a.Intersect(b);
  return a;
}

std::pair<float, float> Image(const CKV_Matrix& matrix, float x, float y) {
  matrix.TransformPoint(x, y);
  return {x, y};
}

TEST(Rect, IntersectionNormalisesKeepsASharedEdgeAndIsZeroWhenApart) {
  const CKV_Rect square = {0, 0, 10, 10};
  // Normalised, the operands span x 0 to 10 and 4 to 20, and y 0 to 10 and -3 to 7, which leaves x
  // 4 to 10 and y 0 to 7.
  EXPECT_EQ(Intersection<CKV_Rect>({10, 10, 0, 0}, {20, 7, 4, -3}), (CKV_Rect{4, 0, 10, 7}));
  // Touching edges give a rectangle of zero width that keeps its position, unlike the all-zero
  // result for separate ones.
  EXPECT_EQ(Intersection(square, {10, 0, 20, 10}), (CKV_Rect{10, 0, 10, 10}));
  EXPECT_EQ(Intersection(square, {11, 0, 20, 10}), CKV_Rect());
  EXPECT_EQ(Intersection(square, {0, 11, 10, 20}), CKV_Rect());
}

TEST(FloatRect, OperationsOnTwoRectanglesNormaliseBoth) {
  const CKV_FloatRect flipped(10, 0, 8, 1), other(20, 4, 5, -3);
  EXPECT_EQ(Intersection(flipped, other), CKV_FloatRect(4, 10, 1, 5));
  EXPECT_EQ(Intersection(flipped, {0, 10, 9, 12}), CKV_FloatRect());

  CKV_FloatRect both = flipped;
  both.Union(other);
  EXPECT_EQ(both, CKV_FloatRect(0, 20, -3, 8));
  EXPECT_TRUE(both.Contains(flipped));
  EXPECT_TRUE(flipped.Contains(flipped));
  EXPECT_FALSE(flipped.Contains(other));
}

TEST(FloatRect, OuterRectRoundsOutwardAndSaturates) {
  // Lower bounds round down and upper bounds round up: -1.5 becomes -2 and 2.25 becomes 3.
  EXPECT_EQ(CKV_FloatRect(0.5f, 2.25f, -1.5f, 3.1f).GetOuterRect(), (CKV_Rect{0, -2, 3, 4}));
  EXPECT_EQ(CKV_FloatRect(CKV_Rect{1, 2, 3, 4}), CKV_FloatRect(1, 3, 2, 4));
  // Values beyond the int32_t range stop at its ends, and NaN becomes 0. The float 2147483648 is
  // one more than INT32_MAX.
  EXPECT_EQ(CKV_FloatRect(-3e9f, 2147483648.0f, NAN, NAN).GetOuterRect(),
            (CKV_Rect{INT32_MIN, 0, INT32_MAX, 0}));
  EXPECT_EQ(CKV_FloatRect(3e9f, INFINITY, -INFINITY, -3e9f).GetOuterRect(),
            (CKV_Rect{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}));
}

TEST(Matrix, AProductMapsLikeItsFactorsInTurn) {
  const CKV_Matrix first = {2, 3, 5, 7, 11, 13}, second = {-1, 4, 6, 8, -9, 10};
  const auto [x, y] = Image(first, 3, -2);
  // x is 2*3 + 5*(-2) + 11 = 7 and y is 3*3 + 7*(-2) + 13 = 8.
  EXPECT_EQ(std::pair(x, y), std::pair(7.0f, 8.0f));

  CKV_Matrix appended = first, prepended = second, squared = first;
  appended.Concat(second, /*prepend=*/false);
  prepended.Concat(first, /*prepend=*/true);
  // The argument is the object itself, so the product must not read elements that it has already
  // overwritten.
  squared.Concat(squared);
  EXPECT_EQ(Image(appended, 3, -2), Image(second, x, y));
  EXPECT_EQ(prepended, appended);
  EXPECT_EQ(Image(squared, 3, -2), Image(first, x, y));
}

TEST(Matrix, ARectangleBecomesTheBoxOfItsCorners) {
  CKV_FloatRect rect(0, 2, 0, 1);
  // The corners map to (10, 20), (12, 22), (9, 21) and (11, 23). Two opposite corners alone would
  // miss the x bounds 9 and 12.
  CKV_Matrix{1, 1, -1, 1, 10, 20}.TransformRect(rect);
  EXPECT_EQ(rect, CKV_FloatRect(9, 12, 20, 23));
}

TEST(Matrix, TheUnitOfAnAxisAlignedMatrixIsExact) {
  EXPECT_EQ((CKV_Matrix{.a = 3, .b = 4}.GetXUnit()), 5);
  // The square of 1e30 overflows a float and that of 1e-30 vanishes, so these cases need the
  // absolute value instead of a root of squares.
  EXPECT_EQ((CKV_Matrix{.a = -1e30f, .b = 0}.GetXUnit()), 1e30f);
  EXPECT_EQ((CKV_Matrix{.a = 0, .b = -1e-30f}.GetXUnit()), 1e-30f);
}

TEST(Matrix3x3, InvertsMultipliesAndTransforms) {
  const CKV_Matrix3x3 matrix = {2, 4, 6, 0, 1, 4, 5, 6, 0};
  const CKV_Matrix3x3 swap_xy = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  // The determinant is 2, so the inverse is exact in float.
  EXPECT_EQ(matrix.Inverse(), (CKV_Matrix3x3{-12, 18, 5, 10, -15, -4, -2.5f, 4, 1}));
  // The argument is the right-hand factor: it swaps the first two columns, where a left-hand one
  // would swap rows.
  EXPECT_EQ(matrix.Multiply(swap_xy), (CKV_Matrix3x3{4, 2, 6, 1, 0, 4, 6, 5, 0}));
  EXPECT_EQ(matrix.TransformVector({1, 10, 100}), (CKV_Vector3{642, 410, 65}));
  // A determinant of 1e-8 counts as zero, and the answer is then the default matrix.
  EXPECT_EQ((CKV_Matrix3x3{.m00 = 1, .m11 = 1, .m22 = 1e-8f}.Inverse()), CKV_Matrix3x3());
}

}  // namespace
