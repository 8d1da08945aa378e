// The count of a Type 2 charstring (CFF), its subroutine calls expanded, each subroutine read
// once for each state in which it is entered.
#pragma once

#include <array>

#include "graphics/fonts/cff_structure.h"
#include "graphics/fonts/charstring_count.h"

namespace fonts::charstrings {

// The state on entry to a Type 2 subroutine that decides how its bytes are read: the stems so
// far (a hint mask has a bit for each), the operands on the stack (a stem operator, and the
// vstem implied before a first mask, take them all), and whether the hints may be fixed by now:
// once a path or mask has come, a real font declares no more stems, and a mask after stems whose
// count is then in doubt is not followed.
struct Type2State {
  int32_t stems = 0;  // at most kMaxStems + 1
  int32_t depth = 0;
  bool frozen = false;
  bool uncertain = false;

  uint16_t Pack() const {
    return static_cast<uint16_t>(stems << 8 | depth << 2 | frozen << 1 | uncertain);
  }
  static Type2State Unpack(uint16_t packed) {
    return {packed >> 8, packed >> 2 & 0x3F, (packed & 2) != 0, (packed & 1) != 0};
  }
  void AddStems(int32_t operands) { stems = std::min(stems + operands / 2, kMaxStems + 1); }
};

// The subroutines that one Font DICT's glyphs see.
struct CffSubrs {
  std::span<const std::span<const uint8_t>> global;
  Charstrings local;
};

class Type2Counter : public Counter {
 public:
  using Counter::Counter;

  Run RunGlyph(std::span<const uint8_t> charstring, const CffSubrs& subrs, uint32_t set) {
    Type2State state;
    return Interpret(charstring, subrs, set, state, 0);
  }

 private:
  using Stack = std::array<Operand, kMaxStackDepth>;

  Run Call(const CffSubrs& subrs, uint32_t set, bool global, int32_t number, Type2State& state,
           int32_t nesting);

  // A computed number may name any subroutine of the table, so the dearest of them, entered in
  // this state, bounds the call. When they leave different states, the stems are in doubt.
  Run CallAny(const CffSubrs& subrs, uint32_t set, bool global, Type2State& state, int32_t nesting);

  // `state.depth` counts the caller's operands too, which are unknown here: a subroutine number
  // taken from them is bounded as a computed one.
  Run Interpret(std::span<const uint8_t> charstring, const CffSubrs& subrs, uint32_t set,
                Type2State& state, int32_t nesting);
};

}  // namespace fonts::charstrings
