/*
 * Estimates the work of a Type 1 charstring by walking its operators without drawing anything.
 * Interpret follows the operand stack just far enough to know which subroutine a callsubr names,
 * and hands the call to Call when the number is known or to CallAny when it is not. Both reach
 * CallWith, which interprets the subroutine's entries and remembers the result by number and
 * operand. The budget, the nesting limit and the memo, all shared by the whole recursion, keep
 * hostile or circular subroutines from running on.
 */
#include "graphics/fonts/type1_counter.h"

#include <array>

namespace fonts::charstrings {

Run Type1Counter::Call(int32_t number, int32_t nesting, Operand caller_top) {
  // The first reading leaves the caller's operand open, so its result serves all callers. A second
  // one is made if the operand turned out to choose a subroutine and its value is known; bit 32 of
  // the state keeps an operand of 0 apart from the open case.
  Run run = CallWith(number, nesting, {.from_caller = true},
                     {.subroutine = static_cast<uint32_t>(number)});
  if (run.needs_caller && caller_top.known) {
    const RunKey key{.subroutine = static_cast<uint32_t>(number),
                     .state = uint64_t{1} << 32 | static_cast<uint32_t>(caller_top.value)};
    run = CallWith(number, nesting, {.known = true, .value = caller_top.value}, key);
  }
  // The need is passed further up just when this operand itself came from the caller's caller.
  run.needs_caller = run.needs_caller && caller_top.from_caller;
  return run;
}

Run Type1Counter::CallAny(int32_t nesting, Operand caller_top) {
  // Bit 32 lies outside the 32-bit subroutine numbers, so this key cannot collide with those of
  // Call.
  const RunKey key{.subroutine = uint64_t{1} << 32,
                   .state = uint64_t{caller_top.known} << 33 |
                            uint64_t{caller_top.from_caller} << 32 |
                            static_cast<uint32_t>(caller_top.value)};
  if (const Run* known = memo_.Find(key)) return *known;
  // A computed call met while another is being bounded is given up as unbounded, which avoids
  // trying all subroutines at every level.
  if (bounding_ || !Spend(subrs_.size())) return {.work = kUnbounded, .ending = Ending::kStopped};
  bounding_ = true;
  Run bound{.ending = Ending::kStopped};
  for (size_t i = 0; i < subrs_.size() && !over_budget_; ++i) {
    // The entries are sorted by number, and Call already covers all that share one.
    if (i > 0 && subrs_[i].number == subrs_[i - 1].number) continue;
    bound.Bound(Call(static_cast<int32_t>(subrs_[i].number), nesting, caller_top), i == 0);
  }
  bounding_ = false;
  if (!memo_.Insert(key, bound)) over_budget_ = true;
  return bound;
}

Run Type1Counter::CallWith(int32_t number, int32_t nesting, Operand caller_top, const RunKey& key) {
  // This also ends a subroutine that calls itself, as its result enters the memo after it has been
  // read.
  if (nesting >= kMaxNesting) return {.work = kUnbounded, .ending = Ending::kStopped};
  if (const Run* known = memo_.Find(key)) return *known;
  Run dearest{.ending = Ending::kStopped};  // a number that no entry has
  auto subr = std::lower_bound(
      subrs_.begin(), subrs_.end(), number,
      [](const Type1Charstring& entry, int64_t wanted) { return entry.number < wanted; });
  // `first` lets an entry replace the default even if its work is 0.
  for (bool first = true; subr != subrs_.end() && subr->number == number; ++subr, first = false) {
    const Run run = Interpret(subr->data, nesting + 1, caller_top);
    if (first || run.work > dearest.work) dearest = run;
  }
  if (!memo_.Insert(key, dearest)) over_budget_ = true;
  return dearest;
}

Run Type1Counter::Interpret(std::span<const uint8_t> charstring, int32_t nesting,
                            Operand caller_top) {
  if (!Spend(charstring.size())) return {.work = kUnbounded, .ending = Ending::kStopped};
  Run run;
  // What this charstring pushed, on the caller's top operand; the results of othersubrs wait
  // for pop.
  std::array<Operand, kMaxStackDepth> stack{};
  stack[0] = caller_top;
  // A subroutine starts with the one operand it was handed; a glyph starts with an empty stack.
  int32_t depth = nesting > 0 ? 1 : 0;
  std::array<Operand, kMaxStackDepth> results{};
  int32_t pending = 0;
  bool caller_gone = nesting == 0;  // the stack was cleared, or a callee may have changed it
  auto caller_operand = [&] { return Operand{.from_caller = !caller_gone}; };
  auto pop = [&] { return depth > 0 ? stack[static_cast<size_t>(--depth)] : caller_operand(); };
  auto clear = [&] {
    depth = 0;
    caller_gone = true;
  };
  auto stop = [&](uint64_t work) { return run.Stop(work); };
  ByteReader in(charstring);
  while (!in.AtEnd()) {
    const size_t start = in.position();
    const uint8_t b0 = *in.U8();
    if (b0 >= 32) {
      const auto number = ReadNumber(in, b0, true);
      if (!number) return stop(in.position() - start);
      if (depth >= kMaxStackDepth) return stop(in.position() - start);
      stack[static_cast<size_t>(depth++)] = *number;
      run.work = Add(run.work, in.position() - start);
      continue;
    }
    run.work = Add(run.work, 1);
    switch (b0) {
      case 10: {  // callsubr
        const Operand number = pop();
        if (!number.known && number.from_caller) run.needs_caller = true;
        // The operand below the number stays on the stack and becomes the callee's top: in "7 4
        // callsubr", subroutine 4 is handed 7.
        const Operand argument =
            depth > 0 ? stack[static_cast<size_t>(depth - 1)] : caller_operand();
        const Run inner =
            number.known ? Call(number.value, nesting, argument) : CallAny(nesting, argument);
        run.needs_caller = run.needs_caller || inner.needs_caller;
        clear();  // what the subroutine leaves is unknown here
        if (run.Join(inner)) return run;
        break;
      }
      case 11: return run;  // return
      case 14:              // endchar
        run.ending = Ending::kEnded;
        return run;
      case 1:
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 9:
      case 13:
      case 21:
      case 22:
      case 30:
      case 31: depth = 0; break;
      case 12: {
        const auto b1 = in.U8();
        if (!b1) return stop(0);
        run.work = Add(run.work, 1);
        switch (*b1) {
          case 6: {  // seac: asb adx ady bchar achar
            // The top of the stack comes off first, so the accent precedes the base.
            const Operand accent = pop(), base = pop();
            run.base = base.known ? base.value : kUnknownSeac;
            run.accent = accent.known ? accent.value : kUnknownSeac;
            run.ending = Ending::kEnded;
            return run;
          }
          case 12: {  // div
            pop();
            pop();
            // The quotient is not worked out; a callsubr that takes it as its number goes to
            // CallAny.
            stack[static_cast<size_t>(depth++)] = Operand{};
            break;
          }
          case 16: {  // callothersubr: args... n othersubr#
            const Operand othersubr = pop(), count = pop();
            if (!count.known || count.value < 0 || count.value > kMaxStackDepth) {
              clear();
              pending = 0;
              break;
            }
            const Operand first =
                depth > 0 ? stack[static_cast<size_t>(depth - 1)] : caller_operand();
            // With 1 operand here and a count of 3, two come from the caller's part of the stack,
            // which is no longer known.
            if (count.value > depth) caller_gone = true;
            depth = std::max(0, depth - count.value);
            // Hint replacement hands its subroutine number back; the others give what this
            // count does not follow.
            pending = count.value;
            for (int32_t i = 0; i < pending; ++i) results[static_cast<size_t>(i)] = Operand{};
            // Subroutine 4 commonly reads "1 3 callothersubr pop callsubr". Handed 7, it gets 7
            // back from pop and calls subroutine 7.
            if (othersubr.known && othersubr.value == 3 && count.value == 1) results[0] = first;
            break;
          }
          case 17:  // pop
            if (depth >= kMaxStackDepth) return stop(0);
            stack[static_cast<size_t>(depth++)] =
                pending > 0 ? results[static_cast<size_t>(--pending)] : Operand{};
            break;
          case 0:
          case 1:
          case 2:
          case 7:
          case 33:      // dotsection, vstem3, hstem3, sbw,
            depth = 0;  // setcurrentpoint
            break;
          default: return stop(kUnbounded);
        }
        break;
      }
      default: return stop(kUnbounded);
    }
  }
  // A glyph may run out without endchar; a subroutine that runs out goes back to its caller as
  // with return.
  if (nesting == 0) run.ending = Ending::kEnded;
  return run;
}

}  // namespace fonts::charstrings
