#include "jpx/mq_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Many decoders in many states, some of them just short of a renormalisation or of the lower
// interval: skipping `count` zeros at once must agree with `count` decisions one by one.
TEST(JpxMqDecoder, SkippingZerosAtOnceEqualsDecidingThemOneByOne) {
  std::mt19937_64 random(7);
  std::vector<uint8_t> data(4096);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random() % 0xFF);
  constexpr int kQeShift = JpxLib_MqState::kQeShift;
  int skipped = 0, refused = 0;
  for (int i = 0; i < 200000; ++i) {
    jpx::SegmentBytes bytes(data);
    const JpxLib_MqDecoder start = JpxLib_MqInitDec(bytes);
    const JpxLib_MqState context = jpx::kMqTable[random() % jpx::kMqTable.size()];
    const auto count = static_cast<unsigned>(1 + random() % 16);
    const auto spent = static_cast<int64_t>((context.word >> kQeShift) * count);
    // A near 0x8000 plus what the decisions spend, C near what they spend.
    const auto near = [&](int64_t value) { return value + static_cast<int64_t>(random() % 9) - 4; };
    const auto a = static_cast<uint64_t>(std::clamp<int64_t>(near(0x8000 + spent), 0x8000, 0xFFFF));
    const auto c = static_cast<uint64_t>(std::clamp<int64_t>(near(spent), 0, a - 1));
    JpxLib_MqDecoder at_once = start, one_by_one = start;
    at_once.a = one_by_one.a = a << kQeShift;
    const uint64_t code = c << kQeShift | random() >> 16;
    at_once.c.value = one_by_one.c.value = code;
    JpxLib_MqState at_once_context = context, one_by_one_context = context;

    bool all_zero_in_place = true;
    for (unsigned n = 0; n < count; ++n) {
      const int reserve = one_by_one.c.reserve;
      all_zero_in_place &=
          JpxLib_MqDecode(one_by_one, one_by_one_context) == 0 && one_by_one.c.reserve == reserve;
    }
    const bool took = JpxLib_MqSkipZeros(at_once, at_once_context, count);
    ASSERT_EQ(took, all_zero_in_place) << i;
    if (!took) {
      ++refused;
      ASSERT_EQ(at_once.a, a << kQeShift) << i;
      ASSERT_EQ(at_once.c.value, code) << i;
      continue;
    }
    ++skipped;
    ASSERT_EQ(at_once.a, one_by_one.a) << i;
    ASSERT_EQ(at_once.c.value, one_by_one.c.value) << i;
    ASSERT_EQ(at_once.c.reserve, one_by_one.c.reserve) << i;
    ASSERT_EQ(at_once_context.word, one_by_one_context.word) << i;
  }
  // Both outcomes must have been met often.
  EXPECT_GT(skipped, 10000);
  EXPECT_GT(refused, 10000);
}

}  // namespace
