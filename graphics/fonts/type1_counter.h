// The count of a Type 1 charstring, its subroutine calls expanded, each subroutine read once
// for each operand that its callers hand it, as far as that operand decides what it calls.
#pragma once

#include "graphics/fonts/charstring_count.h"
#include "graphics/fonts/type1_program.h"

namespace fonts::charstrings {

class Type1Counter : public Counter {
 public:
  Type1Counter(uint64_t budget, std::span<const Type1Charstring> subrs)
      : Counter(budget), subrs_(subrs) {}

  Run RunGlyph(std::span<const uint8_t> charstring) { return Interpret(charstring, 0, {}); }

 private:
  // A number may appear in more than one Subrs array; the dearest counts. The standard hint
  // replacement subroutine takes the number of the next one from its caller ("n 4 callsubr"),
  // so a subroutine that does so is read again for that number.
  Run Call(int32_t number, int32_t nesting, Operand caller_top);

  // A computed number may name any subroutine, so the dearest of them bounds the call.
  Run CallAny(int32_t nesting, Operand caller_top);

  Run CallWith(int32_t number, int32_t nesting, Operand caller_top, const RunKey& key);

  Run Interpret(std::span<const uint8_t> charstring, int32_t nesting, Operand caller_top);

  std::span<const Type1Charstring> subrs_;
};

}  // namespace fonts::charstrings
