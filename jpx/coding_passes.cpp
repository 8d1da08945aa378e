#include "jpx/coding_passes.h"

#include <cpuid.h>

#include <algorithm>
#include <bit>
#include <type_traits>

#include "jpx/context_tables.h"

namespace jpx {
namespace {

// Refinement takes its decisions in bulk where the context of samples refined before gives at most
// this Qe, so that several fit in the interval.
constexpr uint64_t kMostSkippedQe = uint64_t{0x1000} << JpxLib_MqState::kQeShift;
constexpr size_t kLastRefinementContext = kFirstRefinementContext + 2;

// Sets of samples in a group.
constexpr uint64_t kTopRow = 0x1111111111111111;
constexpr uint64_t kBottomRow = kTopRow << 3;
constexpr uint64_t kFirstColumn = 0xF;
constexpr int kGroupBits = kGroupWidth * kStripeHeight;
constexpr int kLastColumnShift = kGroupBits - kStripeHeight;

constexpr int kFlagBits = 16;

// The samples together with those above and below them in the stripe.
constexpr uint64_t SpreadInColumns(uint64_t samples) {
  return samples | (samples << 1 & ~kTopRow) | (samples >> 1 & ~kBottomRow);
}

constexpr uint64_t SpreadInRows(uint64_t samples) {
  return samples | samples << kStripeHeight | samples >> kStripeHeight;
}

// For each sample of a group, its neighbours that the scan reaches after it.
constexpr auto kLaterNeighbours = [] {
  std::array<uint64_t, kGroupBits> table{};
  for (int bit = 0; bit < kGroupBits; ++bit)
    table[bit] = SpreadInRows(SpreadInColumns(uint64_t{1} << bit)) & ~uint64_t{1} << bit;
  return table;
}();

// What a sample that becomes significant tells its neighbours: flags for the columns to the west,
// its own and to the east, in its own stripe and in the one that it borders on, if any.
struct Announcement {
  std::array<uint64_t, 3> own{};
  std::array<uint64_t, 3> adjacent{};
  int64_t adjacent_stripe = 0;  // -1 or 1
};

constexpr Announcement MakeAnnouncement(int row, bool negative, bool vertically_causal) {
  const uint64_t vertical = negative ? kVerticalNegative : kVerticalPositive;
  const uint64_t horizontal = negative ? kHorizontalNegative : kHorizontalPositive;
  const uint64_t flags[3][3] = {{kSouthEast, kSouth | vertical, kSouthWest},
                                {kEast | horizontal, 0, kWest | horizontal},
                                {kNorthEast, kNorth | vertical, kNorthWest}};
  Announcement announcement = {.adjacent_stripe = row == 0 ? -1 : 1};
  for (int dy = 0; dy < 3; ++dy) {
    const int target = row + dy - 1;
    if (target < 0 && vertically_causal) continue;
    auto& columns =
        target >= 0 && target < kStripeHeight ? announcement.own : announcement.adjacent;
    for (int dx = 0; dx < 3; ++dx) columns[dx] |= flags[dy][dx] << (target & 3) * kFlagBits;
  }
  return announcement;
}

// By vertical causality, then by 2 * row + sign.
constexpr auto kAnnouncements = [] {
  std::array<std::array<Announcement, 2 * kStripeHeight>, 2> table;
  for (int causal = 0; causal < 2; ++causal) {
    for (int i = 0; i < 2 * kStripeHeight; ++i)
      table[causal][i] = MakeAnnouncement(i / 2, i % 2, causal);
  }
  return table;
}();

int GroupStride(const JpxLib_PassContext& context) { return context.groups_across + 2; }
int NeighbourStride(const JpxLib_PassContext& context) { return context.value_stride() + 2; }

// One pass with one kind of decoder. It lives in a local variable and all of it is inlined, so its
// fields are registers. Only a segment that is cut short can run out of data, so only its passes
// look for the end (`kMayRunOut`).
template <typename Decoder, bool kMayRunOut>
class Pass {
 public:
  static constexpr bool kRaw = std::is_same_v<Decoder, JpxLib_RawDecoder>;

  Pass(JpxLib_PassContext& context, const Decoder& decoder)
      : context_(context),
        decoder_(decoder),
        contexts_(context.contexts),
        plane_bit_(context.plane_bit),
        vertically_causal_(context.vertically_causal),
        announcements_(kAnnouncements[context.vertically_causal].data()),
        group_stride_(GroupStride(context)),
        neighbour_stride_(NeighbourStride(context)),
        value_stride_(context.value_stride()) {
    std::copy_n(context.zero_contexts, zero_contexts_.size(), zero_contexts_.begin());
  }

  // Calls `code_group` for the groups in scan order, and answers the decoder as it is afterwards.
  template <void (Pass::*code_group)()>
  Decoder Run() {
    for (int stripe = 0; stripe < context_.stripes && !RanOut(); ++stripe) {
      group_ = &context_.groups[(stripe + 1) * group_stride_ + 1];
      neighbours_ = &context_.neighbours[(stripe + 1) * neighbour_stride_ + 1];
      values_ = &context_.values[stripe * kStripeHeight * value_stride_];
      for (int left = context_.groups_across; left > 0 && !RanOut(); --left) {
        (this->*code_group)();
        ++group_;
        neighbours_ += kGroupWidth;
        values_ += kGroupWidth;
      }
    }
    context_.contexts = contexts_;
    return decoder_;
  }

  // T.800 D.3.1: insignificant samples with a significant neighbour.
  void PropagateSignificance() {
    const uint64_t open = group_->inside & ~group_->significant;
    if (open == 0) return;
    // Unless the data ends, every sample that enters `pending` is coded.
    uint64_t pending = open & NearSignificant();
    uint64_t visited = kMayRunOut ? 0 : pending;
    while (pending != 0) {
      const unsigned bit = std::countr_zero(pending);
      if constexpr (kMayRunOut) visited |= pending & -pending;
      pending &= pending - 1;
      if (DecodeSignificance(bit)) {
        BecomeSignificant(bit);
        const uint64_t reached = kLaterNeighbours[bit] & open;
        pending |= reached;
        if constexpr (!kMayRunOut) visited |= reached;
      }
      pending = UntilDataEnds(pending, bit);
    }
    group_->visited = visited;
  }

  // T.800 D.3.3: samples that were significant before this bit plane.
  void RefineMagnitudes() {
    uint64_t pending = group_->significant & ~group_->visited;
    if (pending == 0) return;
    const uint64_t refined = group_->refined;
    const uint64_t near = pending == refined ? refined : NearSignificant() | refined;
    group_->refined = pending;
    if constexpr (!kRaw) {
      if (contexts_[kLastRefinementContext].qe() <= kMostSkippedQe)
        return Refine<true>(pending, near, refined);
    }
    Refine<false>(pending, near, refined);
  }

  // With `kSkips`, the samples refined before, which share a context, take as many of its more
  // probable symbols as come without a renormalisation at once: where that context has grown sure
  // of its symbol, a pass over them costs little more than its stores.
  template <bool kSkips>
  void Refine(uint64_t pending, uint64_t near, uint64_t refined) {
    const uint32_t plane_bit = plane_bit_;
    while (pending != 0) {
      if constexpr (kSkips && !kRaw) {
        if (!RanOut()) {
          const uint64_t others = pending & ~refined;
          const uint64_t run = others == 0 ? pending : pending & ((others & -others) - 1);
          JpxLib_MqState& context = contexts_[kLastRefinementContext];
          unsigned taken = JpxLib_MqSkipMoreProbable(decoder_, context,
                                                     static_cast<unsigned>(std::popcount(run)));
          const uint32_t update = (plane_bit & (context.mps() - 1)) | plane_bit >> 1;
          if (taken == kGroupBits) {
            // A whole group: its rows are runs of values.
            for (int row = 0; row < kStripeHeight; ++row) {
              uint32_t* values = values_ + row * value_stride_;
              for (int x = 0; x < kGroupWidth; ++x) values[x] ^= update;
            }
            ++context_.groups_refined_at_once;
            break;
          }
          for (; taken > 0; --taken) {
            Value(std::countr_zero(pending)) ^= update;
            pending &= pending - 1;
          }
          if (pending == 0) break;
        }
      }
      const unsigned bit = std::countr_zero(pending);
      const uint32_t decision =
          Decide(kFirstRefinementContext + (near >> bit & 1) + (refined >> bit & 1));
      // The plane's bit is set as the old midpoint; the new midpoint lies one bit lower.
      Value(bit) ^= (plane_bit & (decision - 1)) | plane_bit >> 1;
      pending = UntilDataEnds(pending & (pending - 1), bit);
    }
  }

  // T.800 D.3.4: all that the other two passes left.
  void CleanUp() {
    uint64_t pending = group_->inside & ~(group_->significant | group_->visited);
    group_->visited = 0;
    if (pending == 0) return;
    // The top samples of the columns that are coded as a run, unless a neighbour turns up first.
    uint64_t runs = pending & ~NearSignificant();
    runs &= runs >> 1;
    runs &= runs >> 2 & kTopRow;
    while (pending != 0) {
      unsigned bit = std::countr_zero(pending);
      bool significant = false;
      if (runs >> bit & 1) {
        const unsigned columns = RunColumns(runs >> bit);
        const unsigned skipped = SkipRuns(columns);
        if (skipped == columns) {
          pending &= ~uint64_t{1} << (bit + columns * kStripeHeight - 1);
          continue;
        }
        // The first run whose decision renormalises.
        bit += skipped * kStripeHeight;
        significant = Decide(kRunLengthContext);
        bit += significant ? DecodeRunLength() : kStripeHeight - 1;
      } else {
        significant = DecodeSignificance(bit);
      }
      pending &= ~uint64_t{1} << bit;
      if (significant) {
        BecomeSignificant(bit);
        runs &= ~(uint64_t{2} << (bit | 3));
      }
      pending = UntilDataEnds(pending, bit);
    }
  }

 private:
  uint32_t Decide(size_t context) {
    if constexpr (kRaw) {
      return JpxLib_RawBit(decoder_);
    } else {
      return JpxLib_MqDecode(decoder_, contexts_[context]);
    }
  }

  // How many columns from the first of `runs` on are coded as runs, one after the other.
  static unsigned RunColumns(uint64_t runs) {
    return std::countr_zero(~runs & kTopRow) / kStripeHeight;
  }

  // Takes the decisions of as many of that many runs as find nothing without a renormalisation
  // (T.800 D.3.4), and answers how many.
  unsigned SkipRuns(unsigned columns) {
    if constexpr (kRaw) {
      return 0;
    } else {
      return JpxLib_MqSkipZeros(decoder_, contexts_[kRunLengthContext], columns);
    }
  }

  bool RanOut() const { return kMayRunOut && decoder_.bytes->RanOut(decoder_.c.reserve); }

  uint64_t UntilDataEnds(uint64_t pending, unsigned bit) const {
    if (RanOut()) [[unlikely]]
      return pending & kFirstColumn << (bit & ~3u);
    return pending;
  }

  // The samples of a group with a significant one in their own column, from the row above to the
  // row below.
  uint64_t NearInColumn(const SampleGroup* group) const {
    const uint64_t above = group[-group_stride_].significant >> 3 & kTopRow;
    const uint64_t below = group[group_stride_].significant << 3 & kBottomRow;
    const uint64_t own = group->significant;
    return (own << 1 & ~kTopRow) | (own >> 1 & ~kBottomRow) | above |
           (vertically_causal_ ? 0 : below);
  }

  // The samples of the current group that have a significant neighbour.
  uint64_t NearSignificant() const {
    const uint64_t own = NearInColumn(group_);
    const uint64_t centre = own | group_->significant;
    const uint64_t west = NearInColumn(group_ - 1) | group_[-1].significant;
    const uint64_t east = NearInColumn(group_ + 1) | group_[1].significant;
    return own | centre << kStripeHeight | centre >> kStripeHeight | west >> kLastColumnShift |
           east << kLastColumnShift;
  }

  uint32_t& Value(unsigned bit) const {
    return values_[bit % kStripeHeight * value_stride_ + bit / kStripeHeight];
  }

  uint16_t Flags(unsigned bit) const {
    return LoadLE<uint16_t>(reinterpret_cast<const uint8_t*>(neighbours_) + bit * sizeof(uint16_t));
  }

  bool DecodeSignificance(unsigned bit) { return Decide(zero_contexts_[Flags(bit) & 0xFF]); }

  unsigned DecodeRunLength() {
    const unsigned high = Decide(kUniformContext);
    return 2 * high + Decide(kUniformContext);
  }

  // Decodes the sign (T.800 D.3.2) and tells the neighbours.
  void BecomeSignificant(unsigned bit) {
    const SignContext sign = kSignTable[Flags(bit) >> kSignFlagsShift];
    const uint32_t negative = Decide(sign.context) ^ (kRaw ? 0 : sign.flip);
    Value(bit) = negative * kValueSign | plane_bit_ | plane_bit_ >> 1;
    group_->significant |= uint64_t{1} << bit;

    const Announcement& announcement = announcements_[bit % kStripeHeight * 2 + negative];
    uint64_t* own = neighbours_ + bit / kStripeHeight - 1;
    uint64_t* adjacent = own + announcement.adjacent_stripe * neighbour_stride_;
    for (int dx = 0; dx < 3; ++dx) own[dx] |= announcement.own[dx];
    for (int dx = 0; dx < 3; ++dx) adjacent[dx] |= announcement.adjacent[dx];
  }

  JpxLib_PassContext& context_;
  Decoder decoder_;
  // Copies, so that the stores of a pass cannot be taken to change them. The two tables live in
  // the pass itself, on the stack, where they need no base register of their own.
  MqContexts contexts_;
  std::array<uint8_t, 256> zero_contexts_;
  const uint32_t plane_bit_;
  const bool vertically_causal_;
  const Announcement* announcements_;
  const ptrdiff_t group_stride_;
  const ptrdiff_t neighbour_stride_;
  const size_t value_stride_;

  // The current group, and its first sample in the other two arrays.
  SampleGroup* group_ = nullptr;
  uint64_t* neighbours_ = nullptr;
  uint32_t* values_ = nullptr;
};

// Runs `code_group` of the pass that fits the segment.
template <typename Decoder, template <typename, bool> typename Member>
[[gnu::always_inline]] inline Decoder RunPass(JpxLib_PassContext& context, const Decoder& decoder) {
  if (context.truncated) {
    using Cut = Pass<Decoder, true>;
    return Cut(context, decoder).template Run<Member<Decoder, true>::kCodeGroup>();
  }
  using Whole = Pass<Decoder, false>;
  return Whole(context, decoder).template Run<Member<Decoder, false>::kCodeGroup>();
}

// The same code, built twice. With BMI2 a shift takes its count from any register rather than
// from CL alone, and LZCNT counts the renormalisation shift in one step; both relieve the MQ
// decision, which is short of registers.
template <typename Decoder, template <typename, bool> typename Member>
[[gnu::flatten]] Decoder RunPlainPass(JpxLib_PassContext& context, const Decoder& decoder) {
  return RunPass<Decoder, Member>(context, decoder);
}

template <typename Decoder, template <typename, bool> typename Member>
[[gnu::flatten, gnu::target("bmi,bmi2,lzcnt")]] Decoder RunBitManipulationPass(
    JpxLib_PassContext& context, const Decoder& decoder) {
  return RunPass<Decoder, Member>(context, decoder);
}

template <typename Decoder, template <typename, bool> typename Member>
void RunPassOfBuild(JpxLib_PassContext& context, Decoder& decoder) {
  if (context.build == PassBuild::kBitManipulation) {
    decoder = RunBitManipulationPass<Decoder, Member>(context, decoder);
  } else {
    decoder = RunPlainPass<Decoder, Member>(context, decoder);
  }
}

template <typename Decoder, bool kMayRunOut>
struct Propagation {
  static constexpr auto kCodeGroup = &Pass<Decoder, kMayRunOut>::PropagateSignificance;
};

template <typename Decoder, bool kMayRunOut>
struct Refinement {
  static constexpr auto kCodeGroup = &Pass<Decoder, kMayRunOut>::RefineMagnitudes;
};

template <typename Decoder, bool kMayRunOut>
struct Cleanup {
  static constexpr auto kCodeGroup = &Pass<Decoder, kMayRunOut>::CleanUp;
};

template <typename T>
int32_t Clear(Array<T>& array, JpxLib_Allocator& allocator, int count) {
  array.Truncate(0);
  return array.Resize(allocator, count);
}

}  // namespace
}  // namespace jpx

using jpx::RunPassOfBuild;

jpx::PassBuild JpxLib_FastestPassBuild() {
  // Asked once: every tile asks, and a virtual machine may trap the instruction.
  static const jpx::PassBuild build = [] {
    // CPUID leaf 7 lists BMI1 in bit 3 and BMI2 in bit 8 of EBX; leaf 0x80000001 lists LZCNT in
    // bit 5 of ECX.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    const bool bit_manipulation =
        __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx >> 3 & 1) && (ebx >> 8 & 1);
    const bool leading_zeros = __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) && (ecx >> 5 & 1);
    return bit_manipulation && leading_zeros ? jpx::PassBuild::kBitManipulation
                                             : jpx::PassBuild::kPlain;
  }();
  return build;
}

int32_t JpxLib_Tier1ClearFlags(JpxLib_PassContext& context, JpxLib_Allocator& allocator, int width,
                               int height, jpx::Orientation band) {
  using jpx::kGroupWidth;
  using jpx::kStripeHeight;
  context.groups_across = CeilDiv(width, kGroupWidth);
  context.stripes = CeilDiv(height, kStripeHeight);
  context.zero_contexts = jpx::kZeroCodingTables[static_cast<size_t>(band)].data();
  const int stripes = context.stripes + 2;
  const int stride = jpx::GroupStride(context);
  if (jpx::Clear(context.groups, allocator, stripes * stride) ||
      jpx::Clear(context.neighbours, allocator, stripes * jpx::NeighbourStride(context)) ||
      jpx::Clear(context.values, allocator, height * context.value_stride())) {
    return kJpxOutOfMemory;
  }
  for (int stripe = 0; stripe < context.stripes; ++stripe) {
    const int rows = std::min(kStripeHeight, height - stripe * kStripeHeight);
    for (int i = 0; i < context.groups_across; ++i) {
      const int missing_columns = std::max(0, (i + 1) * kGroupWidth - width);
      context.groups[(stripe + 1) * stride + i + 1].inside =
          jpx::kTopRow * ((1 << rows) - 1) >> missing_columns * kStripeHeight;
    }
  }
  return kJpxOk;
}

void JpxLib_SigPropPass(JpxLib_PassContext& context, JpxLib_MqDecoder& decoder) {
  RunPassOfBuild<JpxLib_MqDecoder, jpx::Propagation>(context, decoder);
}

void JpxLib_SigPropPassRaw(JpxLib_PassContext& context, JpxLib_RawDecoder& decoder) {
  RunPassOfBuild<JpxLib_RawDecoder, jpx::Propagation>(context, decoder);
}

void JpxLib_MagRefPass(JpxLib_PassContext& context, JpxLib_MqDecoder& decoder) {
  RunPassOfBuild<JpxLib_MqDecoder, jpx::Refinement>(context, decoder);
}

void JpxLib_MagRefPassRaw(JpxLib_PassContext& context, JpxLib_RawDecoder& decoder) {
  RunPassOfBuild<JpxLib_RawDecoder, jpx::Refinement>(context, decoder);
}

void JpxLib_CleanupPass(JpxLib_PassContext& context, JpxLib_MqDecoder& decoder) {
  RunPassOfBuild<JpxLib_MqDecoder, jpx::Cleanup>(context, decoder);
}
