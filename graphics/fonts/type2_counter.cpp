#include "graphics/fonts/type2_counter.h"

namespace fonts::charstrings {
namespace {

// A global subroutine calls the local ones of the glyph's Font DICT, so the set is in every key.
RunKey Key(uint32_t set, uint32_t index, bool global, const Type2State& state, bool any = false) {
  return {.subroutine = uint64_t{set} << 40 | uint64_t{global} << 39 | uint64_t{any} << 38 | index,
          .state = state.Pack()};
}

struct ArithmeticOperator {
  int32_t operands, change;  // how many it takes, and how the stack's depth changes
};

// The operators that leave the stack in place, by escape code.
std::optional<ArithmeticOperator> FindArithmetic(uint8_t code) {
  switch (code) {
    case 3:
    case 4:
    case 10:
    case 11:
    case 12:
    case 15:
    case 24: return {{2, -1}};
    case 18: return {{1, -1}};
    case 5:
    case 9:
    case 14:
    case 21:
    case 26: return {{1, 0}};
    case 28: return {{2, 0}};
    case 29: return {{1, 0}};
    case 20: return {{2, -2}};
    case 30: return {{2, -2}};
    case 22: return {{4, -3}};
    case 23: return {{0, 1}};
    case 27: return {{1, 1}};
    default: return std::nullopt;
  }
}

}  // namespace

Run Type2Counter::Call(const CffSubrs& subrs, uint32_t set, bool global, int32_t number,
                       Type2State& state, int32_t nesting) {
  const auto table = global ? subrs.global : std::span<const std::span<const uint8_t>>(subrs.local);
  const int64_t index = int64_t{number} + Bias(table.size());
  if (index < 0 || index >= static_cast<int64_t>(table.size())) return {.ending = Ending::kStopped};
  if (nesting >= kMaxNesting) return {.work = kUnbounded, .ending = Ending::kStopped};
  const RunKey key = Key(set, static_cast<uint32_t>(index), global, state);
  if (const Run* known = memo_.Find(key)) {
    state = Type2State::Unpack(known->exit_state);
    return *known;
  }
  Run run = Interpret(table[static_cast<size_t>(index)], subrs, set, state, nesting + 1);
  run.exit_state = state.Pack();
  if (!memo_.Insert(key, run)) over_budget_ = true;
  return run;
}

Run Type2Counter::CallAny(const CffSubrs& subrs, uint32_t set, bool global, Type2State& state,
                          int32_t nesting) {
  const auto table = global ? subrs.global : std::span<const std::span<const uint8_t>>(subrs.local);
  const RunKey key = Key(set, 0, global, state, true);
  if (const Run* known = memo_.Find(key)) {
    state = Type2State::Unpack(known->exit_state);
    return *known;
  }
  if (bounding_ || !Spend(table.size())) return {.work = kUnbounded, .ending = Ending::kStopped};
  bounding_ = true;
  const int32_t bias = Bias(table.size());
  Run bound{.ending = Ending::kStopped};
  std::optional<Type2State> exit;
  for (size_t index = 0; index < table.size() && !over_budget_; ++index) {
    Type2State after = state;
    const Run run = Call(subrs, set, global, static_cast<int32_t>(index) - bias, after, nesting);
    bound.Bound(run, index == 0);
    if (run.ending != Ending::kReturned) continue;
    if (!exit) {
      exit = after;
    } else if (exit->Pack() != after.Pack()) {
      exit =
          Type2State{std::max(exit->stems, after.stems), std::max(exit->depth, after.depth),
                     exit->frozen || after.frozen, true,
                     exit->vsindex == after.vsindex ? exit->vsindex : Type2State::kVsindexInDoubt};
    }
  }
  bounding_ = false;
  if (exit) state = *exit;
  bound.exit_state = state.Pack();
  if (!memo_.Insert(key, bound)) over_budget_ = true;
  return bound;
}

Run Type2Counter::Interpret(std::span<const uint8_t> charstring, const CffSubrs& subrs,
                            uint32_t set, Type2State& state, int32_t nesting) {
  Run run;
  if (!Spend(charstring.size())) return {.work = kUnbounded, .ending = Ending::kStopped};
  Stack stack{};
  auto top = [&](int32_t from_top) {
    return stack[static_cast<size_t>(state.depth - 1 - from_top)];
  };
  // Operands that this count does not follow, from `depth` up.
  auto forget_from = [&](int32_t depth) {
    for (int32_t i = depth; i < state.depth; ++i) stack[static_cast<size_t>(i)] = Operand{};
  };
  auto stop = [&](uint64_t work) { return run.Stop(work); };
  ByteReader in(charstring);
  while (!in.AtEnd()) {
    const size_t start = in.position();
    const uint8_t b0 = *in.U8();
    if (b0 >= 32 || b0 == 28) {
      const auto number = ReadNumber(in, b0, false);
      if (!number || state.depth >= max_depth_) return stop(in.position() - start);
      stack[static_cast<size_t>(state.depth++)] = *number;
      run.work = Add(run.work, in.position() - start);
      continue;
    }
    run.work = Add(run.work, 1);
    switch (b0) {
      case 1:
      case 3:
      case 18:
      case 23:  // hstem, vstem, hstemhm, vstemhm
        if (state.frozen) state.uncertain = true;
        state.AddStems(state.depth);
        state.depth = 0;
        break;
      case 19:
      case 20: {  // hintmask, cntrmask
        // After the first mask or path, operands here would leave in doubt whether the mask
        // is read at all.
        if (state.uncertain || (state.frozen && state.depth > 1)) return stop(kUnbounded);
        state.AddStems(state.depth);  // an implied vstem
        state.depth = 0;
        state.frozen = true;
        if (state.stems > kMaxStems) return stop(0);
        const size_t mask = static_cast<size_t>(state.stems + 7) / 8;
        if (!in.Bytes(mask)) return stop(in.remaining());
        run.work = Add(run.work, mask);
        break;
      }
      case 10:
      case 29: {  // callsubr, callgsubr
        if (state.depth == 0) return stop(0);
        const Operand number = top(0);
        --state.depth;
        const int32_t before = state.depth;
        const Run inner = number.known ? Call(subrs, set, b0 == 29, number.value, state, nesting)
                                       : CallAny(subrs, set, b0 == 29, state, nesting);
        forget_from(before);  // what the callee pushed
        if (run.Join(inner)) return run;
        break;
      }
      case 11:  // return
        if (cff2_) return stop(kUnbounded);
        return run;
      case 14:  // endchar, with four operands an accented glyph
        if (cff2_) return stop(kUnbounded);
        if (state.depth >= 4) {
          run.base = top(1).known ? top(1).value : kUnknownSeac;
          run.accent = top(0).known ? top(0).value : kUnknownSeac;
        }
        run.ending = Ending::kEnded;
        return run;
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 21:
      case 22:
      case 24:
      case 25:
      case 26:
      case 27:
      case 30:
      case 31:  // path operators
        state.depth = 0;
        state.frozen = true;
        break;
      case 12: {
        const auto b1 = in.U8();
        if (!b1) return stop(0);
        run.work = Add(run.work, 1);
        const std::optional<ArithmeticOperator> arithmetic = FindArithmetic(*b1);
        if (!arithmetic) {
          if (*b1 != 0 && (*b1 < 34 || *b1 > 37)) return stop(kUnbounded);  // reserved
          state.depth = 0;  // dotsection, the flexes
          state.frozen = true;
          break;
        }
        if (state.depth < arithmetic->operands || state.depth + arithmetic->change > max_depth_) {
          return stop(0);
        }
        state.depth += arithmetic->change;
        // Values are not followed; the depth is, and with it the stems of a mask.
        forget_from(0);
        break;
      }
      case 15:  // vsindex, alone on the stack in a real font
        if (!cff2_ || state.depth != 1 || !top(0).known || top(0).value < 0 ||
            static_cast<size_t>(top(0).value) >= region_counts_.size()) {
          return stop(kUnbounded);
        }
        state.vsindex = static_cast<uint32_t>(top(0).value);
        state.depth = 0;
        break;
      case 16: {  // blend: n values and their deltas for each region, then n
        const Operand count = state.depth > 0 ? top(0) : Operand{};
        const std::optional<int32_t> taken = cff2_ ? BlendOperands(count, state) : std::nullopt;
        if (!taken || state.depth < *taken + count.value) return stop(kUnbounded);
        state.depth -= *taken;
        forget_from(0);
        break;
      }
      default:  // reserved: a real font never has one
        return stop(kUnbounded);
    }
  }
  // The end of the data is an implied return, or the end of the glyph.
  if (nesting == 0) run.ending = Ending::kEnded;
  return run;
}

std::optional<int32_t> Type2Counter::BlendOperands(const Operand& count,
                                                   const Type2State& state) const {
  if (!count.known || count.value < 0 || state.vsindex >= region_counts_.size())
    return std::nullopt;
  const int64_t taken = int64_t{count.value} * region_counts_[state.vsindex] + 1;
  if (taken > kMaxCff2StackDepth) return std::nullopt;
  return static_cast<int32_t>(taken);
}

}  // namespace fonts::charstrings
