// The count of a Type 2 charstring (CFF and CFF2), its subroutine calls expanded, each subroutine
// read once for each state in which it is entered.
#pragma once

#include <array>

#include "graphics/fonts/cff_structure.h"
#include "graphics/fonts/charstring_count.h"

namespace fonts::charstrings {

// The state on entry to a Type 2 subroutine that decides how its bytes are read: the stems so
// far (a hint mask has a bit for each), the operands on the stack (a stem operator, and the
// vstem implied before a first mask, take them all), and whether the hints may be fixed by now:
// once a path or mask has come, a real font declares no more stems, and a mask after stems whose
// count is then in doubt is not followed. In CFF2, the variation data in effect decides how
// many operands a blend takes.
struct Type2State {
  static constexpr uint32_t kVsindexInDoubt = 0xFFFF;

  int32_t stems = 0;  // at most kMaxStems + 1
  int32_t depth = 0;  // at most kMaxCff2StackDepth
  bool frozen = false;
  bool uncertain = false;
  uint32_t vsindex = 0;  // below 2^16

  uint64_t Pack() const {
    return uint64_t{vsindex} << 32 | static_cast<uint32_t>(stems) << 16 |
           static_cast<uint32_t>(depth) << 2 | uint32_t{frozen} << 1 | uint32_t{uncertain};
  }
  static Type2State Unpack(uint64_t packed) {
    return {static_cast<int32_t>(packed >> 16 & 0xFFFF), static_cast<int32_t>(packed >> 2 & 0x3FFF),
            (packed & 2) != 0, (packed & 1) != 0, static_cast<uint32_t>(packed >> 32)};
  }
  void AddStems(int32_t operands) { stems = std::min(stems + operands / 2, kMaxStems + 1); }
};

// The subroutines that one Font DICT's glyphs see, and in CFF2 the variation data they start with.
struct CffSubrs {
  std::span<const std::span<const uint8_t>> global;
  Charstrings local;
  uint32_t vsindex = 0;
};

// CFF2 charstrings may be this deep in operands, which blends take many of.
constexpr int32_t kMaxCff2StackDepth = 513;

class Type2Counter : public Counter {
 public:
  explicit Type2Counter(uint64_t budget) : Counter(budget) {}
  // CFF2 charstrings, with the regions of each item variation data, which blends take.
  Type2Counter(uint64_t budget, std::span<const uint16_t> region_counts)
      : Counter(budget), cff2_(true), region_counts_(region_counts) {}

  Run RunGlyph(std::span<const uint8_t> charstring, const CffSubrs& subrs, uint32_t set) {
    Type2State state{.vsindex = subrs.vsindex};
    return Interpret(charstring, subrs, set, state, 0);
  }

 private:
  using Stack = std::array<Operand, kMaxCff2StackDepth>;

  Run Call(const CffSubrs& subrs, uint32_t set, bool global, int32_t number, Type2State& state,
           int32_t nesting);

  // A computed number may name any subroutine of the table, so the dearest of them, entered in
  // this state, bounds the call. When they leave different states, the stems are in doubt.
  Run CallAny(const CffSubrs& subrs, uint32_t set, bool global, Type2State& state, int32_t nesting);

  // `state.depth` counts the caller's operands too, which are unknown here: a subroutine number
  // taken from them is bounded as a computed one.
  Run Interpret(std::span<const uint8_t> charstring, const CffSubrs& subrs, uint32_t set,
                Type2State& state, int32_t nesting);

  // How much shallower a blend leaves the stack, or nothing when the count cannot tell.
  std::optional<int32_t> BlendOperands(const Operand& count, const Type2State& state) const;

  bool cff2_ = false;
  int32_t max_depth_ = cff2_ ? kMaxCff2StackDepth : kMaxStackDepth;
  std::span<const uint16_t> region_counts_;
};

}  // namespace fonts::charstrings
