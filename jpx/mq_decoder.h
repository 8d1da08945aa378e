// The two sources of tier-1 decisions: the MQ arithmetic decoder (T.800 Annex C) and the raw bits
// of the bypass (D.6). Both are a few words that a pass copies into locals, to keep them in
// registers.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "core/mq_states.h"
#include "core/numeric.h"

// A probability state with its more probable symbol, in one word so that a context is one load:
// Qe in the top 16 bits, that symbol in bit 0, and two indices into jpx::kMqTable.
struct JpxLib_MqState {
  static constexpr int kNextMpsShift = 8;
  static constexpr int kNextLpsShift = 16;
  static constexpr int kQeShift = 48;

  uint64_t word = 0;

  constexpr uint64_t qe() const { return word >> kQeShift << kQeShift; }
  constexpr uint32_t mps() const { return word & 1; }
  constexpr uint8_t next_mps() const { return static_cast<uint8_t>(word >> kNextMpsShift); }
  constexpr uint8_t next_lps() const { return static_cast<uint8_t>(word >> kNextLpsShift); }
};

// Entry 2 * s + m is state s with the more probable symbol m.
constexpr std::array<JpxLib_MqState, 2 * kMqStates.size()> JpxLib_MqBuildStates() {
  std::array<JpxLib_MqState, 2 * kMqStates.size()> table;
  for (size_t i = 0; i < table.size(); ++i) {
    const KV_MqState& state = kMqStates[i / 2];
    const uint64_t mps = i % 2;
    table[i].word = uint64_t{state.qe} << JpxLib_MqState::kQeShift |
                    (2 * state.next_lps + (mps ^ state.switch_mps))
                        << JpxLib_MqState::kNextLpsShift |
                    (2 * state.next_mps + mps) << JpxLib_MqState::kNextMpsShift | mps;
  }
  return table;
}

namespace jpx {

inline constexpr auto kMqTable = JpxLib_MqBuildStates();

// The labels of T.800 Annex D plus one, with run-length in front.
enum Context : uint8_t {
  kRunLengthContext = 0,
  kFirstZeroContext = 1,
  kFirstSignContext = 10,
  kFirstRefinementContext = 15,
  kUniformContext = 18,
};
using MqContexts = std::array<JpxLib_MqState, kUniformContext + 1>;

// The bytes of one codeword segment, fed into a 64-bit register without their stuffed bits. At a
// marker or at the end it goes on with 1-bits for ever.
class SegmentBytes {
 public:
  // The next bits wait in the reserve, the low part of `value`, and leave it at the top.
  struct Register {
    uint64_t value = 0;
    int reserve = 0;  // how many are waiting
  };

  SegmentBytes() = default;
  explicit SegmentBytes(std::span<const uint8_t> bytes)
      : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  // Whether any of the endless 1-bits has left a reserve of that size.
  bool RanOut(int reserve) const { return filler_bits_ > reserve; }
  // How many of them have.
  int FillerBitsTaken(int reserve) const { return std::max(0, filler_bits_ - reserve); }

  // Adds bytes while they fit into a reserve of `capacity` bits. With `carries`, the stuffed bit
  // of a byte is added to the byte before it, as the MQ encoder meant it.
  Register Fill(Register bits, int capacity, bool carries);

 private:
  const uint8_t* next_ = nullptr;
  const uint8_t* end_ = nullptr;
  bool stuffed_ = false;  // the last byte was 0xFF
  int filler_bits_ = 0;
};

}  // namespace jpx

// T.800's registers, moved to the top of 64-bit words so that C has room for several bytes.
struct JpxLib_MqDecoder {
  static constexpr int kReserveCapacity = JpxLib_MqState::kQeShift;
  static constexpr int kLongestShift = 15;

  uint64_t a = 0;
  jpx::SegmentBytes::Register c;
  jpx::SegmentBytes* bytes = nullptr;
};

struct JpxLib_RawDecoder {
  static constexpr int kReserveCapacity = 64;

  jpx::SegmentBytes::Register c;
  jpx::SegmentBytes* bytes = nullptr;
};

// Whether the code register stands at the top of the interval, or above it, with nothing but
// 1-bits behind it: every decision then takes the upper part of the interval, which keeps it there.
// Data that ends in a run of more probable symbols leaves the decoder so, and so does a segment
// without bytes. Meaningful once the decoder has taken some of the 1-bits behind its data.
inline bool JpxLib_MqAtTop(const JpxLib_MqDecoder& mq) {
  const uint64_t lowest_bit = uint64_t{1} << (JpxLib_MqDecoder::kReserveCapacity - mq.c.reserve);
  return mq.c.value >= mq.a - lowest_bit;
}

void JpxLib_MqResetContexts(jpx::MqContexts& contexts);
JpxLib_MqDecoder JpxLib_MqInitDec(jpx::SegmentBytes& bytes);

inline JpxLib_RawDecoder JpxLib_RawInitDec(jpx::SegmentBytes& bytes) { return {{}, &bytes}; }

// DECODE and RENORMD. The outcome of a good code cannot be predicted, so nothing branches on it:
// the interval and the code register are chosen by plain conditionals, which compilers keep as
// conditional moves, and the context by masks, which stops them from merging the choices into a
// branch.
[[gnu::always_inline]] inline uint32_t JpxLib_MqDecode(JpxLib_MqDecoder& mq,
                                                       JpxLib_MqState& context) {
  if (mq.c.reserve < JpxLib_MqDecoder::kLongestShift) [[unlikely]]
    mq.c = mq.bytes->Fill(mq.c, JpxLib_MqDecoder::kReserveCapacity, true);
  const auto mask = [](bool condition) { return -uint64_t{condition}; };
  const auto select = [](uint64_t mask, uint64_t set, uint64_t clear) {
    return clear ^ ((set ^ clear) & mask);
  };

  const JpxLib_MqState state = context;
  const uint64_t qe = state.qe();
  const uint64_t upper = mq.a - qe;
  const bool lower = __builtin_expect_with_probability(mq.c.value < qe, 1, 0.5);
  const uint64_t in_lower = mask(lower);
  const uint64_t lps = in_lower ^ mask(upper < qe);
  const uint64_t a = lower ? qe : upper;
  const uint64_t next =
      select(lps, jpx::kMqTable[state.next_lps()].word, jpx::kMqTable[state.next_mps()].word);
  context.word = select(mask(a >> 63), state.word, next);

  const int shift = __builtin_clzll(a);
  mq.a = a << shift;
  mq.c.value = (lower ? mq.c.value : mq.c.value - qe) << shift;
  mq.c.reserve -= shift;
  return (state.word ^ lps) & 1;
}

// Takes up to `count` decisions in one context at once, as many as give its more probable symbol
// without a renormalisation, which leaves the context as it is. Answers how many it took.
inline unsigned JpxLib_MqSkipMoreProbable(JpxLib_MqDecoder& mq, const JpxLib_MqState& context,
                                          unsigned count) {
  constexpr int kShift = JpxLib_MqState::kQeShift;
  // A holds no bits below Qe, and C's bits there cannot change a comparison with a multiple of Qe.
  const auto qe = static_cast<uint32_t>(context.word >> kShift);
  const auto code = static_cast<uint32_t>(mq.c.value >> kShift);
  const auto above_half = static_cast<uint32_t>(mq.a >> kShift) - 0x8000;
  if (qe * count > std::min(code, above_half)) count = std::min(code, above_half) / qe;
  const uint64_t spent = uint64_t{qe * count} << kShift;
  mq.a -= spent;
  mq.c.value -= spent;
  return count;
}

// The same for a context whose more probable symbol is 0.
inline unsigned JpxLib_MqSkipZeros(JpxLib_MqDecoder& mq, const JpxLib_MqState& context,
                                   unsigned count) {
  return context.mps() == 0 ? JpxLib_MqSkipMoreProbable(mq, context, count) : 0;
}

[[gnu::always_inline]] inline uint32_t JpxLib_RawBit(JpxLib_RawDecoder& raw) {
  if (raw.c.reserve == 0) [[unlikely]]
    raw.c = raw.bytes->Fill(raw.c, JpxLib_RawDecoder::kReserveCapacity, false);
  const auto bit = static_cast<uint32_t>(raw.c.value >> 63);
  raw.c.value <<= 1;
  --raw.c.reserve;
  return bit;
}
