#include "pdf/colorspace/color_components.h"

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<float> Counting(size_t count) {
  std::vector<float> values(count);
  std::iota(values.begin(), values.end(), 1.0f);
  return values;
}

std::vector<float> Contents(const PDF_ColorComponents& components) {
  return {components.span().begin(), components.span().end()};
}

// Counts on both sides of the room kept in place, each after contents of every other count.
TEST(ColorComponentsTest, HoldsWhatWasLastGivenInPlaceOrInABlock) {
  const size_t counts[] = {0, 1, 3, 4, 5, 16};
  for (const size_t before : counts) {
    for (const size_t count : counts) {
      PDF_ColorComponents components;
      ASSERT_TRUE(components.Assign(Counting(before)));
      ASSERT_TRUE(components.Allocate(count));
      EXPECT_EQ(Contents(components), std::vector<float>(count)) << before << " then " << count;
      EXPECT_EQ(components.data() == nullptr, count == 0);

      ASSERT_TRUE(components.Assign(Counting(count)));
      PDF_ColorComponents moved(std::move(components));
      EXPECT_EQ(Contents(moved), Counting(count)) << before << " then " << count;
      EXPECT_EQ(components.size(), 0u);
      EXPECT_EQ(components.data(), nullptr);
    }
  }
}

// A copy shares a block of components until either side writes, and the other keeps its own.
TEST(ColorComponentsTest, CopiesShareABlockUntilOneWrites) {
  for (const size_t count : {1, 4, 5, 16}) {
    PDF_ColorComponents original;
    ASSERT_TRUE(original.Assign(Counting(count)));
    PDF_ColorComponents copy = original;
    EXPECT_EQ(copy.data() == original.data(), count > PDF_ColorComponents::kInlineCount) << count;

    float* written = copy.MutableData();
    ASSERT_NE(written, nullptr);
    written[0] = -1;
    EXPECT_NE(copy.data(), original.data()) << count;
    EXPECT_EQ(Contents(original), Counting(count)) << count;
    std::vector<float> changed = Counting(count);
    changed[0] = -1;
    EXPECT_EQ(Contents(copy), changed) << count;

    // The last holder writes in place.
    EXPECT_EQ(copy.MutableData(), written) << count;
    original = PDF_ColorComponents();
    EXPECT_EQ(Contents(copy), changed) << count;
  }
}

}  // namespace
