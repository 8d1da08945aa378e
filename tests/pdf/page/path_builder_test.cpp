#include "pdf/page/interpreter/path_builder.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

std::vector<KV_PathPoint> Points(pdf::PathBuilder& builder) {
  const CPDF_PathRef path = builder.Take();
  if (!path) return {};
  return {path->points().begin(), path->points().end()};
}

// A curve added at once equals its three points added one by one: without a point to start from,
// after a move, and across the growth of a long path.
TEST(PathBuilderTest, CurveAtOnceEqualsItsPointsOneByOne) {
  for (const int32_t lead : {-1, 0, 1}) {
    for (const int32_t curves : {1, 2, 100}) {
      pdf::PathBuilder at_once, one_by_one;
      for (pdf::PathBuilder* builder : {&at_once, &one_by_one}) {
        if (lead >= 0) builder->AddPathPoint({1, 2}, kPathMoveTo);
        if (lead >= 1) builder->AddPathPoint({3, 4}, kPathLineTo);
      }
      for (int32_t i = 0; i < curves; ++i) {
        const float x = static_cast<float>(i);
        const PDF_Point first{x, 0.5f}, second{x + 0.25f, -x}, end{-x, x * 3};
        at_once.AddCurvePoints(first, second, end);
        for (const PDF_Point point : {first, second, end})
          one_by_one.AddPathPoint(point, kPathBezierTo);
      }
      EXPECT_EQ(at_once.current_point(), one_by_one.current_point());
      const std::vector<KV_PathPoint> expected = Points(one_by_one);
      EXPECT_EQ(expected.size(), lead < 0 ? 0u : static_cast<size_t>(lead + 1 + 3 * curves));
      EXPECT_EQ(Points(at_once), expected) << lead << ' ' << curves;
    }
  }
}

}  // namespace
