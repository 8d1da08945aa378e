/*
 * Codes the coefficients of a code-block into passes of arithmetic-coded or raw bits, from the top
 * bit plane down. The block encoder works through its passes in order, and its bit, sign and run
 * helpers send their decisions through one Put, which picks the coder by the kind of pass. Which
 * samples a pass visits follows from the per-sample states that earlier passes left, so the passes
 * can't be reordered or run apart. Wherever a codeword segment ends, the coder in use is flushed
 * and replaced, while contexts and states live on.
 */
#include "tests/support/jpx/block_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <utility>

#include "core/mq_states.h"
#include "jpx/coding_parameters.h"

namespace jpx_test {
namespace {

constexpr int kRunLength = 17;
constexpr int kUniform = 18;

class MqEncoder {
 public:
  struct Context {
    int state = 0;
    int mps = 0;
  };

  void Encode(Context& context, int decision) {
    const KV_MqState& state = kMqStates[context.state];
    a_ -= state.qe;
    if (decision == context.mps && a_ >= 0x8000) {
      c_ += state.qe;
      return;
    }
    // Conditional exchange: the larger part of the interval goes to the likelier symbol. The
    // decision that gets the part of size qe keeps c_ as it is, the other one adds qe to it.
    if ((decision == context.mps) == (a_ < state.qe)) {
      a_ = state.qe;
    } else {
      c_ += state.qe;
    }
    context = decision == context.mps ? Context{state.next_mps, context.mps}
                                      : Context{state.next_lps, context.mps ^ state.switch_mps};
    // An estimate changes only together with a renormalisation, so the early return above leaves
    // the context alone.
    for (; a_ < 0x8000; a_ <<= 1) {
      c_ <<= 1;
      if (--ct_ == 0) ByteOut();
    }
  }

  Bytes Finish() {
    // Sets as many low bits of c_ as fit below the top of the interval, so that the final bytes
    // still decode to a value inside it.
    const uint32_t top = c_ + a_;
    c_ |= 0xFFFF;
    if (c_ >= top) c_ -= 0x8000;
    for (int i = 0; i < 2; ++i) {
      c_ <<= ct_;
      ByteOut();
    }
    // A trailing 0xFF is dropped, and so is the first byte, which was there only to give ByteOut a
    // predecessor.
    if (bytes_.back() == 0xFF) bytes_.pop_back();
    return {bytes_.begin() + 1, bytes_.end()};
  }

 private:
  void ByteOut() {
    // A carry goes into the previous byte, unless that is 0xFF and can't take it. Then the next
    // byte gets 7 new bits and the carry lands in its top bit. A carry that turns 0xFE into 0xFF
    // also leads to a 7-bit byte.
    if (bytes_.back() != 0xFF && c_ >= 0x8000000) {
      ++bytes_.back();
      c_ &= 0x7FFFFFF;
    }
    ct_ = bytes_.back() == 0xFF ? 7 : 8;
    bytes_.push_back(static_cast<uint8_t>(c_ >> (27 - ct_)));
    c_ &= (1u << (27 - ct_)) - 1;
  }

  uint32_t a_ = 0x8000;
  uint32_t c_ = 0;
  int ct_ = 12;
  Bytes bytes_ = Bytes(1);
};

class BlockEncoder {
 public:
  // Keeps a reference to the coefficients, which must outlive the encoder. The states have a
  // border of one sample, so neighbours need no range checks.
  BlockEncoder(const Plane& coefficients, jpx::Orientation band, int style)
      : values_(coefficients), states_(coefficients.area.Widen(1)), band_(band), style_(style) {}

  CodedBlock Encode() {
    CodedBlock block;
    for (const int64_t value : values_.values)
      block.bit_planes = std::max<int>(block.bit_planes, std::bit_width<uint64_t>(std::abs(value)));
    // The top plane has only a clean-up pass, the others three. A block of zeros gives -2 here,
    // hence no passes and no segments.
    const int passes = 3 * block.bit_planes - 2;
    // With 5 bit planes there are 13 passes, 0 to 12: bypass makes 10 and 11 raw, and the segments
    // hold 10, 2 and 1 passes.
    const auto is_raw = [&](int pass) { return (style_ & jpx::kBypass) && pass >= 10 && pass % 3; };
    for (int pass = 0, segment_start = 0; pass < passes; ++pass) {
      if (pass == 0 || (style_ & jpx::kResetContexts)) ResetContexts();
      raw_ = is_raw(pass);
      // Pass 0 codes the top plane, passes 1 to 3 the next one, and so on.
      plane_ = block.bit_planes - 1 - (pass + 2) / 3;
      RunPass(pass % 3);
      if (pass + 1 == passes || (style_ & jpx::kTerminateEachPass) || raw_ != is_raw(pass + 1)) {
        block.segments.push_back(
            {pass + 1 - std::exchange(segment_start, pass + 1),
             raw_ ? std::exchange(bits_, {}).Finish() : std::exchange(mq_, {}).Finish()});
      }
    }
    return block;
  }

 private:
  struct State {
    int sign = 0;  // of a significant sample
    // The plane in which the sample's significance was last coded; -1 matches no plane.
    int coded_in_plane = -1;
    bool refined = false;
  };

  void ResetContexts() {
    contexts_ = {};
    contexts_[0].state = 4;
    contexts_[kRunLength].state = 3;
    contexts_[kUniform].state = 46;
  }

  void Put(int context, int bit) { raw_ ? bits_.Put(bit) : mq_.Encode(contexts_[context], bit); }
  int Bit(int64_t x, int64_t y) const { return std::abs(values_(x, y)) >> plane_ & 1; }

  int Neighbour(int64_t x, int64_t y, int dx, int dy) const {
    // Stripes are counted from the top of the block, not from row 0.
    const bool in_next_stripe = dy == 1 && (y - values_.area.y.begin) % 4 == 3;
    return in_next_stripe && (style_ & jpx::kVerticallyCausal) ? 0 : states_(x + dx, y + dy).sign;
  }

  int ZeroContext(int64_t x, int64_t y) const {
    const auto pair = [&](int dx, int dy) {
      return std::abs(Neighbour(x, y, dx, dy)) + std::abs(Neighbour(x, y, -dx, -dy));
    };
    int h = pair(1, 0);
    int v = pair(0, 1);
    const int d = pair(1, 1) + pair(1, -1);
    constexpr int kDiagonal[4][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 7}, {8, 8, 8}};
    if (band_ == jpx::Orientation::kHH) return kDiagonal[std::min(d, 3)][std::min(h + v, 2)];
    // In HL the roles of horizontal and vertical neighbours are swapped, so one table serves the
    // three bands.
    if (band_ == jpx::Orientation::kHL) std::swap(h, v);
    constexpr int kStraight[2][3][3] = {{{0, 1, 2}, {3, 3, 3}, {4, 4, 4}},
                                        {{5, 6, 6}, {7, 7, 7}, {7, 7, 7}}};
    return h == 2 ? 8 : kStraight[h][v][std::min(d, 2)];
  }

  void PutSign(int64_t x, int64_t y) {
    const int h = std::clamp(Neighbour(x, y, -1, 0) + Neighbour(x, y, 1, 0), -1, 1);
    const int v = std::clamp(Neighbour(x, y, 0, -1) + Neighbour(x, y, 0, 1), -1, 1);
    constexpr int kContexts[3][3] = {{13, 12, 11}, {10, 9, 10}, {11, 12, 13}};
    // Opposite neighbourhoods share a context, and the bit is flipped for one of them. With h = -1
    // and v = 0 the context is 12 and a negative sample is coded as 0. Raw passes write the plain
    // sign.
    const bool flip = !raw_ && (h < 0 || (h == 0 && v < 0));
    Put(kContexts[h + 1][v + 1], (values_(x, y) < 0) != flip);
    states_(x, y).sign = values_(x, y) < 0 ? -1 : 1;
  }

  void PutSignificance(int64_t x, int64_t y) {
    Put(ZeroContext(x, y), Bit(x, y));
    if (Bit(x, y)) PutSign(x, y);
    states_(x, y).coded_in_plane = plane_;
  }

  // Answers the first row that the run leaves to be coded.
  int64_t PutRun(int64_t x, int64_t top, int64_t bottom) {
    for (int64_t y = top; y < top + 4; ++y) {
      // Needs four full rows without significant samples or neighbours. Samples coded earlier in
      // this plane had a non-zero context, which can't return to zero, so they rule out a run as
      // well.
      if (y >= bottom || states_(x, y).sign || ZeroContext(x, y) != 0) return top;
    }
    int run = 0;
    while (run < 4 && !Bit(x, top + run)) ++run;
    Put(kRunLength, run < 4);
    if (run == 4) return bottom;
    // If the first 1 is in row 2 of the run, the bits are 1 and 0, its sign follows, and coding
    // goes on in row 3.
    Put(kUniform, run >> 1);
    Put(kUniform, run & 1);
    PutSign(x, top + run);
    return top + run + 1;
  }

  // 0: clean-up, 1: significance propagation, 2: magnitude refinement.
  void RunPass(int kind) {
    const jpx::Area& area = values_.area;
    for (int64_t top = area.y.begin; top < area.y.end; top += 4) {
      const int64_t bottom = std::min(top + 4, area.y.end);
      for (int64_t x = area.x.begin; x < area.x.end; ++x) {
        for (int64_t y = kind == 0 ? PutRun(x, top, bottom) : top; y < bottom; ++y) {
          State& state = states_(x, y);
          // Skips what an earlier pass of this plane has coded, including samples that have just
          // become significant and must not be refined yet.
          if (state.coded_in_plane == plane_ || (state.sign != 0) != (kind == 2)) continue;
          if (kind == 2) {
            Put(std::exchange(state.refined, true) ? 16 : 14 + (ZeroContext(x, y) != 0), Bit(x, y));
          } else if (kind == 0 || ZeroContext(x, y) != 0) {
            PutSignificance(x, y);
          }
        }
      }
    }
    if (kind == 0 && (style_ & jpx::kSegmentationSymbols)) {
      for (const int bit : {1, 0, 1, 0}) Put(kUniform, bit);
    }
  }

  const Plane& values_;
  Grid<State> states_;
  const jpx::Orientation band_;
  const int style_;
  int plane_ = 0;
  bool raw_ = false;
  MqEncoder mq_;
  StuffedBits bits_;
  std::array<MqEncoder::Context, 19> contexts_;
};

}  // namespace

void StuffedBits::Put(uint64_t value, int count) {
  while (count-- > 0) {
    if (free_bits_ == 0) {
      // Behind 0xFF the top bit of the new byte stays 0.
      free_bits_ = !bytes_.empty() && bytes_.back() == 0xFF ? 7 : 8;
      bytes_.push_back(0);
    }
    bytes_.back() |= static_cast<uint8_t>((value >> count & 1) << --free_bits_);
  }
}

Bytes StuffedBits::Finish() {
  if (!bytes_.empty() && bytes_.back() == 0xFF) bytes_.push_back(0);
  return bytes_;
}

CodedBlock EncodeBlock(const Plane& coefficients, jpx::Orientation band, int block_style) {
  return BlockEncoder(coefficients, band, block_style).Encode();
}

}  // namespace jpx_test
