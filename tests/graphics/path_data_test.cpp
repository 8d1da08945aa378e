/*
 * Checks how a path stores, copies, grows and transforms its points, how it recognises rectangles,
 * and how it computes bounding boxes with and without a stroke; a last test covers the sharing of
 * dashes in the graph state. Most tests build a path from a literal point list through PathOf and
 * compare the result with hand-derived numbers. Curve bounds are compared with dense sampling
 * instead. Tests of failed allocation build their paths first and only then switch the failure on.
 */
#include "graphics/path_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "graphics/graph_state_data.h"
#include "tests/support/core/allocation.h"

namespace {

using Points = std::vector<KV_PathPoint>;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

constexpr int32_t M = kPathMoveTo, L = kPathLineTo, C = kPathBezierTo;
constexpr int32_t LZ = L | kPathClose, CZ = C | kPathClose;

// Sets the count first, since points() only spans points that exist, and then overwrites them all.
// An empty list gives an empty path.
CKV_PathData PathOf(const Points& points) {
  CKV_PathData path;
  path.SetPointCount(static_cast<int32_t>(points.size()));
  std::ranges::copy(points, path.points().begin());
  return path;
}

// Lists the edges in the order that the four-argument constructor of the rectangle takes them:
// left, right, bottom, top.
std::vector<float> Edges(const CKV_FloatRect& r) { return {r.left, r.right, r.bottom, r.top}; }
auto IsBox(const CKV_FloatRect& box) { return Pointwise(FloatNear(2e-3f), Edges(box)); }

TEST(PathData, AppendsCopiesAndTransforms) {
  CKV_PathData path = PathOf({{7, 8, M}});
  ASSERT_TRUE(path.AppendRect(0, 1, 10, 20));
  const CKV_PathData copy = path;
  // Doubles x and adds 5 to y, so the corner (10, 20) goes to (20, 25). The copy made before must
  // keep the old values, and a null matrix must change nothing.
  const CKV_Matrix matrix{2, 0, 0, 1, 0, 5};
  path.Transform(&matrix);
  path.Transform(nullptr);
  EXPECT_EQ(Points(copy.points().begin(), copy.points().end()),
            (Points{{7, 8, M}, {0, 1, M}, {0, 20, L}, {10, 20, L}, {10, 1, L}, {0, 1, LZ}}));
  EXPECT_EQ(path.GetBoundingBox(), CKV_FloatRect(0, 20, 6, 25));
}

TEST(PathData, RefusedCountsChangeNothingButAFailedReplacementEmpties) {
  CKV_PathData path = PathOf({{1, 2, M}, {3, 4, L}});
  EXPECT_FALSE(path.AddPointCount(-1));
  // Two points plus INT_MAX does not fit in an int, so the sum must be refused before it is used
  // as a size.
  EXPECT_FALSE(path.AddPointCount(INT_MAX));
  EXPECT_FALSE(path.SetPointCount(-1));
  const ScopedAllocationFailure failure(1, ScopedAllocationFailure::kFromThenOn);
  EXPECT_FALSE(path.AppendRect(0, 0, 1, 1));
  // The refused counts and the failed append have left both points in place. A copy or a new count
  // that fails for want of memory ends with no points instead.
  EXPECT_EQ(path.GetBoundingBox(), CKV_FloatRect(1, 3, 2, 4));
  EXPECT_EQ(CKV_PathData(path).point_count(), 0);
  EXPECT_FALSE(path.SetPointCount(3));
  EXPECT_EQ(path.point_count(), 0);
}

// Points kept in memory that the path does not own take every change as owned points do; the path
// leaves that memory when it grows, never writes it after that, and never frees it.
TEST(PathData, PointsInOuterRoomBehaveAsOwnedPoints) {
  const Points start = {{1, 2, M}, {3, 4, L}, {5, 6, LZ}};
  KV_PathPoint room[3];
  CKV_PathData in_room;
  in_room.SetPointsInRoom(room);
  std::ranges::copy(start, in_room.points().begin());
  CKV_PathData owned = PathOf(start);
  const auto same = [&] {
    return Points(in_room.points().begin(), in_room.points().end()) ==
           Points(owned.points().begin(), owned.points().end());
  };
  const CKV_Matrix matrix{2, 0, 0, 1, 0, 5};
  in_room.Transform(&matrix);
  owned.Transform(&matrix);
  EXPECT_TRUE(same());
  EXPECT_EQ(in_room.points().data(), room);
  // Shrinking needs no new memory; the two points left still match the owned ones.
  ASSERT_TRUE(in_room.SetPointCount(2) && owned.SetPointCount(2));
  EXPECT_TRUE(same());
  const CKV_PathData copy = in_room;
  EXPECT_EQ(Points(copy.points().begin(), copy.points().end()),
            Points(owned.points().begin(), owned.points().end()));
  {
    // Two points and the five of a rectangle exceed the room's three, so the append has to
    // allocate. When that fails, the path must still hold its two points.
    const ScopedAllocationFailure failure(1, ScopedAllocationFailure::kFromThenOn);
    EXPECT_FALSE(in_room.AppendRect(0, 0, 1, 1));
  }
  EXPECT_TRUE(same());
  ASSERT_TRUE(in_room.AppendRect(0, 0, 1, 1) && owned.AppendRect(0, 0, 1, 1));
  EXPECT_TRUE(same());
  EXPECT_NE(in_room.points().data(), room);
  // Taken after the path has moved out, so that the next transform would show up here if it still
  // wrote to the room.
  const Points room_before(std::begin(room), std::end(room));
  in_room.Transform(&matrix);
  EXPECT_EQ(Points(std::begin(room), std::end(room)), room_before);
  in_room.SetPointsInRoom(room);
  EXPECT_EQ(in_room.points().data(), room);
  // Four points are one more than the room holds, so a path that was put back into it leaves
  // again.
  ASSERT_TRUE(in_room.SetPointCount(4));
  EXPECT_NE(in_room.points().data(), room);
}

TEST(PathData, RecognisesRectangles) {
  // Four points need the close flag, while five need none if the last repeats the first. The
  // refused ones are, in order: left open, ending off the start, a slanted first side, a slanted
  // closing side, a side that doubles back, curves, and no points.
  const std::pair<Points, bool> cases[] = {
      {{{0, 0, M}, {0, 2, L}, {3, 2, L}, {3, 0, L}, {0, 0, L}}, true},
      {{{0, 0, M}, {3, 0, L}, {3, 2, L}, {0, 2, LZ}}, true},
      {{{0, 0, M}, {3, 0, L}, {3, 2, L}, {0, 2, L}}, false},
      {{{0, 0, M}, {0, 2, L}, {3, 2, L}, {3, 0, L}, {1, 0, LZ}}, false},
      {{{0, 0, M}, {1, 2, L}, {3, 2, L}, {3, 0, LZ}}, false},
      {{{0, 0, M}, {0, 2, L}, {3, 2, L}, {3, 1, LZ}}, false},
      {{{0, 0, M}, {0, 2, L}, {0, 0, L}, {3, 0, LZ}}, false},
      {{{0, 0, M}, {0, 2, C}, {3, 2, C}, {3, 0, CZ}}, false},
      {{}, false}};
  for (const auto& entry : cases) {
    EXPECT_EQ(PathOf(entry.first).IsRect(), entry.second) << "case " << &entry - cases;
  }
}

TEST(PathData, BoundsCurvesAsDenseSamplingDoes) {
  // The fixed seed makes every run test the same curves.
  std::mt19937 random(1);
  // Few distinct coordinates, so that derivatives of lower degree occur too.
  const auto point = [&](int32_t flag) {
    return KV_PathPoint{static_cast<float>(random() % 6), static_cast<float>(random() % 6), flag};
  };
  for (int round = 0; round < 200; ++round) {
    const Points p = {point(M), point(C), point(C), point(CZ)};
    CKV_FloatRect sampled(p[0].x, p[0].x, p[0].y, p[0].y);
    // The samples lie 0.002 apart, so an extremum is at most 0.001 from one. With coordinates from
    // 0 to 5 the second derivative stays within 60, and the sampled box misses at most 60 / 2 *
    // 0.001^2 = 0.00003, far below the tolerance of IsBox.
    for (int step = 0; step <= 500; ++step) {
      const float t = step / 500.0f, u = 1 - t;
      const float w[] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
      sampled.UpdateRect(w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
                         w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y);
    }
    ASSERT_THAT(Edges(PathOf(p).GetBoundingBox()), IsBox(sampled)) << round;
  }
  // A curve takes three points; the two at (9, 9) are an unfinished one and do not widen the box.
  EXPECT_EQ(PathOf({{1, 1, M}, {2, 3, L}, {9, 9, C}, {9, 9, C}}).GetBoundingBox(),
            CKV_FloatRect(1, 2, 1, 3));
  EXPECT_EQ(CKV_PathData().GetBoundingBox(), CKV_FloatRect());
}

TEST(PathData, StrokeMarginDependsOnTheWidth) {
  const CKV_PathData line = PathOf({{0, 0, M}, {10, 0, L}});
  // The margin h does not simply follow the width: it is 0.55 of it at 1 and 2, 0.775 of it at
  // 0.75 and all of it at 0.25. A width of 0.75 thus gets a wider margin than a width of 1.
  for (const auto& [width, h] :
       {std::pair{2.f, 1.1f}, {1.f, .55f}, {.75f, .58125f}, {.25f, .25f}, {0.f, 0.f}}) {
    EXPECT_THAT(Edges(line.GetBoundingBoxWithStroke(width, 10)), IsBox({-h, 10 + h, -h, h}));
  }
  // Without points the stroke box keeps a huge left edge, unlike GetBoundingBox, which returns a
  // default rectangle.
  EXPECT_GT(CKV_PathData().GetBoundingBoxWithStroke(1, 10).left, 1e38f);
}

TEST(PathData, StrokeBoxHoldsCapsJoinsAndCurves) {
  // The margin for a width of 2, which every case below uses: 2 * 0.55.
  constexpr float h = 1.1f;
  const float d = h * std::sqrt(2.0f);  // A right-angled miter, or the corner of a cap.
  // At the corner (9, 0) of the triangles, the outer edges are y = -h and x + y = 9 + d. They meet
  // at x = 9 + d + h, about 11.66.
  const float sharp = h + d;            // A 45-degree miter, along its axis-aligned side.
  // Open ends reach h beyond the point and h to each side, so a diagonal end reaches d along both
  // axes. The arch peaks at 0.75 * 10 = 7.5. The drop has y = 36t(1-t), at most 9, and its x peaks
  // at the square root of 12. Reversals get no miter spike, only the margin h.
  const struct {
    const char* name;
    Points points;
    CKV_FloatRect box;
  } cases[] = {
      {"dot", {{5, 5, M}}, {5 - h, 5 + h, 5 - h, 5 + h}},
      {"no move-to", {{5, 5, CZ}}, {5 - h, 5 + h, 5 - h, 5 + h}},
      {"diagonal", {{0, 0, M}, {9, 9, L}}, {-d, 9 + d, -d, 9 + d}},
      {"roof with a repeated point",
       {{0, 0, M}, {9, 9, L}, {9, 9, L}, {18, 0, L}},
       {-d, 18 + d, -d, 9 + d}},
      {"vertical reversal", {{0, 0, M}, {0, 9, L}, {0, 5, L}}, {-h, h, -h, 9 + h}},
      {"nearly vertical reversal", {{0, 0, M}, {.001f, 9, L}, {0, 5, L}}, {-h, h, -h, 9 + h}},
      {"nearly vertical corner",
       {{0, -100, M}, {.04f, 0, L}, {10, 0, L}},
       {-h, 10 + h, -100 - h, h}},
      // Too short to count as vertical: the start cap and the miter tip come from the slope.
      {"short steep corner",
       {{0, 0, M}, {.04f, .5f, L}, {10, .5f, L}},
       {-1.18422f, 10 + h, -1.18422f, .5f + h}},
      {"horizontal reversal", {{0, 0, M}, {9, 0, L}, {5, 0, L}}, {-h, 9 + h, -h, h}},
      {"two subpaths", {{0, 0, M}, {9, 0, L}, {0, 20, M}, {1, 20, L}}, {-h, 9 + h, -h, 20 + h}},
      {"triangle closed at its start",
       {{0, 0, M}, {9, 0, L}, {0, 9, L}, {0, 0, LZ}},
       {-h, 9 + sharp, -h, 9 + sharp}},
      {"triangle closed from its apex",
       {{0, 0, M}, {9, 0, L}, {0, 9, LZ}},
       {-h, 9 + sharp, -h, 9 + sharp}},
      {"arch", {{0, 0, M}, {0, 10, C}, {10, 10, C}, {10, 0, C}}, {-h, 10 + h, -h, 7.5f + h}},
      {"closed drop",
       {{0, 0, M}, {12, 12, C}, {-12, 12, C}, {0, 0, CZ}},
       {-std::sqrt(12.f) - h, std::sqrt(12.f) + h, -d, 9 + h}},
      {"unfinished curve", {{0, 0, M}, {9, 0, C}, {9, 9, C}}, {-h, -h, -h, h}}};
  for (const auto& [name, points, box] : cases) {
    EXPECT_THAT(Edges(PathOf(points).GetBoundingBoxWithStroke(2, 10)), IsBox(box)) << name;
  }
}

TEST(PathData, MiterLimitCutsASharpTip) {
  const CKV_PathData spike = PathOf({{0, 0, M}, {100, 5, L}, {0, 10, L}});
  // Half the angle at the tip has the sine 5 / hypot(100, 5), so the miter is 20.02 times h long
  // and ends at 122.03. A limit of 25 allows that; a limit of 10 does not, and leaves only the
  // margin of 1.1.
  EXPECT_NEAR(spike.GetBoundingBoxWithStroke(2, 25).right, 100 + 1.1 * std::hypot(100, 5) / 5, .01);
  EXPECT_NEAR(spike.GetBoundingBoxWithStroke(2, 10).right, 101.1, .01);
}

// Copies share their dashes, so that a copy costs the same whatever the dashes, and a writer
// takes its own first.
TEST(GraphStateData, CopiesShareTheirDashesUntilOneIsWritten) {
  CKV_GraphStateData state;
  state.line_width = 3;
  state.SetDashCount(2);
  state.dashes()[1] = 4;
  CKV_GraphStateData copy = state;
  // Read through const on both sides, because the non-const dashes() gives the state its own array
  // and would end the sharing under test.
  EXPECT_EQ(std::as_const(copy).dashes().data(), std::as_const(state).dashes().data());
  state.dashes()[0] = 7;
  EXPECT_THAT(copy.dashes(), ElementsAre(0, 4));
  EXPECT_THAT(state.dashes(), ElementsAre(7, 4));
  state.SetDashCount(-1);
  EXPECT_TRUE(state.dashes().empty());
  copy = *&copy;
  EXPECT_THAT(copy.dashes(), ElementsAre(0, 4));
  EXPECT_EQ(copy.line_width, 3);

  state.SetDashCount(1);
  // From here on, assignment must still work because it only shares the array, while the first
  // non-const access needs memory, gets none and yields no dashes. The other holder must keep its
  // own.
  const ScopedAllocationFailure failure;
  state = copy;
  EXPECT_THAT(std::as_const(state).dashes(), ElementsAre(0, 4));
  EXPECT_TRUE(state.dashes().empty());  // its own copy could not be made
  EXPECT_THAT(std::as_const(copy).dashes(), ElementsAre(0, 4));
}

}  // namespace
