#include "jpx/mq_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Many decoders in many states, some of them just short of a renormalisation or of the lower
// interval: skipping up to `count` more probable symbols at once, or zeros, must agree with
// deciding them one by one.
TEST(JpxMqDecoder, SkippingDecisionsAtOnceEqualsDecidingThemOneByOne) {
  std::mt19937_64 random(7);
  std::vector<uint8_t> data(4096);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random() % 0xFF);
  constexpr int kQeShift = JpxLib_MqState::kQeShift;
  int all = 0, some = 0, none = 0;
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
    JpxLib_MqDecoder one_by_one = start;
    one_by_one.a = a << kQeShift;
    one_by_one.c.value = c << kQeShift | random() >> 16;
    JpxLib_MqState one_by_one_context = context;
    const JpxLib_MqDecoder before = one_by_one;

    // The decisions one by one, up to the first that is not the more probable symbol without a
    // renormalisation.
    unsigned taken = 0;
    while (taken < count) {
      JpxLib_MqDecoder next = one_by_one;
      JpxLib_MqState next_context = one_by_one_context;
      if (JpxLib_MqDecode(next, next_context) != context.mps() ||
          next.c.reserve != one_by_one.c.reserve)
        break;
      one_by_one = next;
      one_by_one_context = next_context;
      ++taken;
    }
    for (const bool zeros : {false, true}) {
      JpxLib_MqDecoder at_once = before;
      const unsigned expected = zeros && context.mps() != 0 ? 0 : taken;
      const unsigned skipped = zeros ? JpxLib_MqSkipZeros(at_once, context, count)
                                     : JpxLib_MqSkipMoreProbable(at_once, context, count);
      ASSERT_EQ(skipped, expected) << i << " " << zeros;
      if (expected == 0) continue;
      ASSERT_EQ(at_once.a, one_by_one.a) << i;
      ASSERT_EQ(at_once.c.value, one_by_one.c.value) << i;
      ASSERT_EQ(at_once.c.reserve, one_by_one.c.reserve) << i;
      ASSERT_EQ(context.word, one_by_one_context.word) << i;
    }
    ++(taken == count ? all : taken == 0 ? none : some);
  }
  // Each outcome must have been met often.
  EXPECT_GT(all, 5000);
  EXPECT_GT(some, 5000);
  EXPECT_GT(none, 5000);
}

// Behind its data a decoder reads 1-bits. At the top of its interval they keep it there whatever
// it decides, and a segment without bytes starts there; behind noise it mostly stands below.
TEST(JpxMqDecoder, OnlyOneBitsBehindTheDataKeepADecoderAtTheTop) {
  std::mt19937_64 random(3);
  const auto decide = [&](JpxLib_MqDecoder& decoder, jpx::MqContexts& contexts, int count) {
    for (int i = 0; i < count; ++i) JpxLib_MqDecode(decoder, contexts[random() % contexts.size()]);
  };
  jpx::MqContexts contexts;
  JpxLib_MqResetContexts(contexts);
  jpx::SegmentBytes nothing;
  JpxLib_MqDecoder empty = JpxLib_MqInitDec(nothing);
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(JpxLib_MqAtTop(empty)) << round;
    decide(empty, contexts, 1000);
  }
  int at_top = 0;
  for (int segment = 0; segment < 1000; ++segment) {
    std::vector<uint8_t> data(8);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(random() % 0xFF);
    jpx::SegmentBytes bytes(data);
    JpxLib_MqDecoder decoder = JpxLib_MqInitDec(bytes);
    JpxLib_MqResetContexts(contexts);
    decide(decoder, contexts, 4000);
    ASSERT_GT(bytes.FillerBitsTaken(decoder.c.reserve), 0) << segment;
    at_top += JpxLib_MqAtTop(decoder);
  }
  EXPECT_LT(at_top, 100);
}

}  // namespace
