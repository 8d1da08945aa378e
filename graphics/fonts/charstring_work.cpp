#include "graphics/fonts/charstring_work.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/byte_reader.h"

namespace fonts {
namespace {

constexpr uint64_t kUnbounded = UINT64_MAX;

uint64_t Add(uint64_t a, uint64_t b) { return a > kUnbounded - b ? kUnbounded : a + b; }

// Past this nesting the font engine gives up on the glyph; the Type 2 limit is 10.
constexpr int32_t kMaxNesting = 16;
constexpr int32_t kMaxStackDepth = 48;
constexpr int32_t kMaxStems = 96;

// CFF standard strings 1 to 149, which are also the glyphs of the standard encoding.
constexpr std::string_view kStandardNames[] = {"space",
                                               "exclam",
                                               "quotedbl",
                                               "numbersign",
                                               "dollar",
                                               "percent",
                                               "ampersand",
                                               "quoteright",
                                               "parenleft",
                                               "parenright",
                                               "asterisk",
                                               "plus",
                                               "comma",
                                               "hyphen",
                                               "period",
                                               "slash",
                                               "zero",
                                               "one",
                                               "two",
                                               "three",
                                               "four",
                                               "five",
                                               "six",
                                               "seven",
                                               "eight",
                                               "nine",
                                               "colon",
                                               "semicolon",
                                               "less",
                                               "equal",
                                               "greater",
                                               "question",
                                               "at",
                                               "A",
                                               "B",
                                               "C",
                                               "D",
                                               "E",
                                               "F",
                                               "G",
                                               "H",
                                               "I",
                                               "J",
                                               "K",
                                               "L",
                                               "M",
                                               "N",
                                               "O",
                                               "P",
                                               "Q",
                                               "R",
                                               "S",
                                               "T",
                                               "U",
                                               "V",
                                               "W",
                                               "X",
                                               "Y",
                                               "Z",
                                               "bracketleft",
                                               "backslash",
                                               "bracketright",
                                               "asciicircum",
                                               "underscore",
                                               "quoteleft",
                                               "a",
                                               "b",
                                               "c",
                                               "d",
                                               "e",
                                               "f",
                                               "g",
                                               "h",
                                               "i",
                                               "j",
                                               "k",
                                               "l",
                                               "m",
                                               "n",
                                               "o",
                                               "p",
                                               "q",
                                               "r",
                                               "s",
                                               "t",
                                               "u",
                                               "v",
                                               "w",
                                               "x",
                                               "y",
                                               "z",
                                               "braceleft",
                                               "bar",
                                               "braceright",
                                               "asciitilde",
                                               "exclamdown",
                                               "cent",
                                               "sterling",
                                               "fraction",
                                               "yen",
                                               "florin",
                                               "section",
                                               "currency",
                                               "quotesingle",
                                               "quotedblleft",
                                               "guillemotleft",
                                               "guilsinglleft",
                                               "guilsinglright",
                                               "fi",
                                               "fl",
                                               "endash",
                                               "dagger",
                                               "daggerdbl",
                                               "periodcentered",
                                               "paragraph",
                                               "bullet",
                                               "quotesinglbase",
                                               "quotedblbase",
                                               "quotedblright",
                                               "guillemotright",
                                               "ellipsis",
                                               "perthousand",
                                               "questiondown",
                                               "grave",
                                               "acute",
                                               "circumflex",
                                               "tilde",
                                               "macron",
                                               "breve",
                                               "dotaccent",
                                               "dieresis",
                                               "ring",
                                               "cedilla",
                                               "hungarumlaut",
                                               "ogonek",
                                               "caron",
                                               "emdash",
                                               "AE",
                                               "ordfeminine",
                                               "Lslash",
                                               "Oslash",
                                               "OE",
                                               "ordmasculine",
                                               "ae",
                                               "dotlessi",
                                               "lslash",
                                               "oslash",
                                               "oe",
                                               "germandbls"};

// The codes of the standard encoding above 126, in the order of their strings.
constexpr uint8_t kStandardUpperCodes[] = {
    161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 177, 178, 179,
    180, 182, 183, 184, 185, 186, 187, 188, 189, 191, 193, 194, 195, 196, 197, 198, 199, 200,
    202, 203, 205, 206, 207, 208, 225, 227, 232, 233, 234, 235, 241, 245, 248, 249, 250, 251};
static_assert(95 + std::size(kStandardUpperCodes) == std::size(kStandardNames));

// The string of a code in the standard encoding; 0 (.notdef) for a code it leaves out.
int32_t StandardEncodingSid(int64_t code) {
  if (code >= 32 && code <= 126) return static_cast<int32_t>(code - 31);
  const auto* found = std::ranges::find(kStandardUpperCodes, code);
  if (found == std::end(kStandardUpperCodes)) return 0;
  return static_cast<int32_t>(96 + (found - std::begin(kStandardUpperCodes)));
}

// An operand as far as the count follows it: a small literal integer, or anything else.
struct Operand {
  bool known = false;
  int32_t value = 0;
  bool from_caller = false;  // Type 1: the operand that the caller left on top
};

// What running one charstring does to the glyph.
enum class Ending : uint8_t {
  kReturned,  // the caller goes on
  kEnded,     // endchar
  kStopped,   // the engine gives up on the glyph here
};

constexpr int32_t kNoSeac = -1;
constexpr int32_t kUnknownSeac = -2;

struct Run {
  uint64_t work = 0;
  Ending ending = Ending::kReturned;
  int32_t base = kNoSeac, accent = kNoSeac;  // standard codes of seac components
  uint16_t exit_state = 0;                   // Type 2 only
  bool needs_caller = false;  // Type 1: took a subroutine number from the caller's operands

  Run Stop(uint64_t more) {
    work = Add(work, more);
    ending = Ending::kStopped;
    return *this;
  }

  // Folds in one of the subroutines that a computed number may name, so that the result bounds
  // them all: the dearest work, and the glyph goes on unless every one of them ends it.
  void Bound(const Run& candidate, bool first) {
    work = first ? candidate.work : std::max(work, candidate.work);
    if (first || candidate.ending == Ending::kReturned) {
      ending = candidate.ending;
    } else if (ending == Ending::kStopped && candidate.ending == Ending::kEnded) {
      ending = Ending::kEnded;
    }
    if (candidate.base != kNoSeac) base = accent = kUnknownSeac;
    needs_caller = needs_caller || candidate.needs_caller;
  }

  // Adds a callee's run; true when the glyph ends with it.
  bool Join(const Run& inner) {
    work = Add(work, inner.work);
    if (inner.ending == Ending::kReturned) return false;
    ending = inner.ending;
    base = inner.base;
    accent = inner.accent;
    return true;
  }
};

// Subroutine entries, each a span of the font or of its decrypted private part.
using Charstrings = HeapArray<std::span<const uint8_t>>;

// A memo of runs keyed by (subroutine set, index, entry state), with open addressing.
class RunMemo {
 public:
  static constexpr uint64_t kEmpty = UINT64_MAX;

  const Run* Find(uint64_t key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = Hash(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].key == key) return &slots_[i].run;
      if (slots_[i].key == kEmpty) return nullptr;
    }
  }

  bool Insert(uint64_t key, const Run& run) {
    if ((used_ + 1) * 2 > slots_.size() && !Grow()) return false;
    size_t i = Hash(key);
    while (slots_[i].key != kEmpty && slots_[i].key != key) i = (i + 1) & (slots_.size() - 1);
    used_ += slots_[i].key == kEmpty;
    slots_[i] = {key, run};
    return true;
  }

 private:
  struct Slot {
    uint64_t key = kEmpty;
    Run run;
  };

  size_t Hash(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
  }

  bool Grow() {
    HeapArray<Slot> old;
    old.swap(slots_);
    if (!slots_.Allocate(std::max<size_t>(64, old.size() * 2))) return false;
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.key != kEmpty && !Insert(slot.key, slot.run)) return false;
    }
    return true;
  }

  HeapArray<Slot> slots_;
  size_t used_ = 0;
};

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

constexpr int32_t Bias(size_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

// Common to both interpreters: the budget, the memo and the abstract operand stack.
class Counter {
 public:
  explicit Counter(uint64_t budget) : budget_(budget) {}

  bool over_budget() const { return over_budget_; }
  uint64_t spent() const { return spent_; }

 protected:
  bool Spend(uint64_t bytes) {
    spent_ += bytes;
    if (spent_ > budget_) over_budget_ = true;
    return !over_budget_;
  }

  RunMemo memo_;
  // A computed call is bounded by every subroutine it may name; when one of those makes a computed
  // call too, it may call itself, and is unbounded.
  bool bounding_ = false;
  uint64_t budget_;
  uint64_t spent_ = 0;
  bool over_budget_ = false;
};

// Reads one number of a charstring that starts with byte b0 (32..255, or 28), or nothing.
std::optional<Operand> ReadNumber(ByteReader& in, uint8_t b0, bool type1) {
  if (b0 >= 32 && b0 <= 246) return Operand{true, b0 - 139};
  if (b0 >= 247 && b0 <= 254) {
    const auto b1 = in.U8();
    if (!b1) return std::nullopt;
    const int32_t magnitude = (b0 - 247 + (b0 >= 251 ? -4 : 0)) * 256 + *b1 + 108;
    return Operand{true, b0 < 251 ? magnitude : -magnitude};
  }
  if (b0 == 28 && !type1) {
    const auto value = in.I16BE();
    if (!value) return std::nullopt;
    return Operand{true, *value};
  }
  if (b0 == 255) {
    // A fixed-point number in Type 2, which names no subroutine in a real font; a long integer in
    // Type 1, which the engine takes as one when it is small.
    const auto value = in.I32BE();
    if (!value) return std::nullopt;
    constexpr int32_t kLargestPlainInteger = 32000;
    if (!type1 || *value > kLargestPlainInteger || *value < -kLargestPlainInteger) return Operand{};
    return Operand{true, *value};
  }
  return std::nullopt;
}

// ----- Type 2 -----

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

  // A global subroutine calls the local ones of the glyph's Font DICT, so the set is in every key.
  static uint64_t Key(uint32_t set, uint32_t index, bool global, const Type2State& state) {
    return uint64_t{set} << 48 | uint64_t{global} << 47 | uint64_t{index} << 16 | state.Pack();
  }

  Run Call(const CffSubrs& subrs, uint32_t set, bool global, int32_t number, Type2State& state,
           int32_t nesting) {
    const auto table =
        global ? subrs.global : std::span<const std::span<const uint8_t>>(subrs.local);
    const int64_t index = int64_t{number} + Bias(table.size());
    if (index < 0 || index >= static_cast<int64_t>(table.size()))
      return {.ending = Ending::kStopped};
    if (nesting >= kMaxNesting) return {.work = kUnbounded, .ending = Ending::kStopped};
    const uint64_t key = Key(set, static_cast<uint32_t>(index), global, state);
    if (const Run* known = memo_.Find(key)) {
      state = Type2State::Unpack(known->exit_state);
      return *known;
    }
    Run run = Interpret(table[static_cast<size_t>(index)], subrs, set, state, nesting + 1);
    run.exit_state = state.Pack();
    if (!memo_.Insert(key, run)) over_budget_ = true;
    return run;
  }

  // A computed number may name any subroutine of the table, so the dearest of them, entered in
  // this state, bounds the call. When they leave different states, the stems are in doubt.
  Run CallAny(const CffSubrs& subrs, uint32_t set, bool global, Type2State& state,
              int32_t nesting) {
    const auto table =
        global ? subrs.global : std::span<const std::span<const uint8_t>>(subrs.local);
    const uint64_t key = Key(set, 0, global, state) | uint64_t{1} << 46;
    if (const Run* known = memo_.Find(key)) {
      state = Type2State::Unpack(known->exit_state);
      return *known;
    }
    if (bounding_ || !Spend(table.size())) return {.work = kUnbounded, .ending = Ending::kStopped};
    bounding_ = true;
    const int32_t bias = Bias(table.size());
    Run bound{.ending = Ending::kStopped};
    std::optional<Type2State> exit;
    for (size_t index = 0; index < table.size(); ++index) {
      Type2State after = state;
      const Run run = Call(subrs, set, global, static_cast<int32_t>(index) - bias, after, nesting);
      bound.Bound(run, index == 0);
      if (run.ending != Ending::kReturned) continue;
      if (!exit) {
        exit = after;
      } else if (exit->Pack() != after.Pack()) {
        exit = Type2State{std::max(exit->stems, after.stems), std::max(exit->depth, after.depth),
                          exit->frozen || after.frozen, true};
      }
    }
    bounding_ = false;
    if (exit) state = *exit;
    bound.exit_state = state.Pack();
    if (!memo_.Insert(key, bound)) over_budget_ = true;
    return bound;
  }

  // `state.depth` counts the caller's operands too, which are unknown here: a subroutine number
  // taken from them is bounded as a computed one.
  Run Interpret(std::span<const uint8_t> charstring, const CffSubrs& subrs, uint32_t set,
                Type2State& state, int32_t nesting) {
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
        if (!number || state.depth >= kMaxStackDepth) return stop(in.position() - start);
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
          return run;
        case 14:  // endchar, with four operands an accented glyph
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
          if (state.depth < arithmetic->operands ||
              state.depth + arithmetic->change > kMaxStackDepth) {
            return stop(0);
          }
          state.depth += arithmetic->change;
          // Values are not followed; the depth is, and with it the stems of a mask.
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

  struct ArithmeticOperator {
    int32_t operands, change;  // how many it takes, and how the stack's depth changes
  };

  // The operators that leave the stack in place, by escape code.
  static std::optional<ArithmeticOperator> FindArithmetic(uint8_t code) {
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
};

// ----- CFF structures -----

// CFF INDEX: a count, offsets and the objects they delimit.
bool ReadIndex(ByteReader& in, Charstrings& objects) {
  const auto count = in.U16BE();
  if (!count) return false;
  if (*count == 0) return objects.Allocate(0);
  const auto offset_size = in.U8();
  if (!offset_size || *offset_size < 1 || *offset_size > 4) return false;
  const auto offsets = in.Bytes((size_t{*count} + 1) * *offset_size);
  if (!offsets || !objects.Allocate(*count)) return false;
  auto offset_at = [&](size_t i) {
    uint32_t value = 0;
    for (size_t b = 0; b < *offset_size; ++b) value = value << 8 | (*offsets)[i * *offset_size + b];
    return value;
  };
  const std::span<const uint8_t> data = in.Rest();
  const size_t last = std::clamp<size_t>(offset_at(*count), 1, data.size() + 1);
  for (size_t i = 0; i < *count; ++i) {
    // Out-of-order or overlong offsets read as little as they can.
    const size_t begin = std::clamp<size_t>(offset_at(i), 1, last);
    const size_t end = std::clamp<size_t>(offset_at(i + 1), begin, last);
    objects[i] = data.subspan(begin - 1, end - begin);
  }
  return in.Seek(in.position() + last - 1);
}

// The operands of a DICT that the count needs, by operator (12 x as 1200 + x).
struct DictEntry {
  int32_t op = -1;
  std::array<int64_t, 2> operands{};
  int32_t count = 0;
};

template <typename Visit>
bool ReadDict(std::span<const uint8_t> dict, Visit&& visit) {
  ByteReader in(dict);
  DictEntry entry;
  while (!in.AtEnd()) {
    const uint8_t b0 = *in.U8();
    int64_t value = 0;
    if (b0 <= 21) {
      entry.op = b0;
      if (b0 == 12) {
        const auto b1 = in.U8();
        if (!b1) return false;
        entry.op = 1200 + *b1;
      }
      visit(entry);
      entry = {};
      continue;
    }
    if (b0 == 28) {
      const auto v = in.I16BE();
      if (!v) return false;
      value = *v;
    } else if (b0 == 29) {
      const auto v = in.I32BE();
      if (!v) return false;
      value = *v;
    } else if (b0 == 30) {  // a real: skip its nibbles
      for (;;) {
        const auto nibbles = in.U8();
        if (!nibbles) return false;
        if ((*nibbles & 0x0F) == 0x0F || (*nibbles >> 4) == 0x0F) break;
      }
    } else if (b0 >= 32 && b0 <= 246) {
      value = b0 - 139;
    } else if (b0 >= 247 && b0 <= 254) {
      const auto b1 = in.U8();
      if (!b1) return false;
      value = (b0 - (b0 < 251 ? 247 : 251)) * 256 + *b1 + 108;
      if (b0 >= 251) value = -value;
    } else {
      return false;
    }
    entry.operands[0] = entry.operands[1];
    entry.operands[1] = value;
    ++entry.count;
  }
  return true;
}

constexpr int32_t kCharsetOp = 15, kCharStringsOp = 17, kPrivateOp = 18, kSubrsOp = 19;
constexpr int32_t kCharstringTypeOp = 1206, kRosOp = 1230, kFdArrayOp = 1236, kFdSelectOp = 1237;

struct TopDict {
  int64_t charset = 0, charstrings = -1, fd_array = -1, fd_select = -1;
  int64_t private_size = 0, private_offset = -1;
  int64_t charstring_type = 2;
  bool cid_keyed = false;
};

bool ReadTopDict(std::span<const uint8_t> dict, TopDict& top) {
  return ReadDict(dict, [&](const DictEntry& entry) {
    const int64_t last = entry.operands[1];
    switch (entry.op) {
      case kCharsetOp: top.charset = last; break;
      case kCharStringsOp: top.charstrings = last; break;
      case kPrivateOp:
        top.private_size = entry.operands[0];
        top.private_offset = last;
        break;
      case kCharstringTypeOp: top.charstring_type = last; break;
      case kRosOp: top.cid_keyed = true; break;
      case kFdArrayOp: top.fd_array = last; break;
      case kFdSelectOp: top.fd_select = last; break;
      default: break;
    }
  });
}

// The local subroutines of a Private DICT; none when it has no Subrs.
bool ReadPrivateSubrs(std::span<const uint8_t> cff, int64_t size, int64_t offset,
                      Charstrings& subrs) {
  ByteReader whole(cff);
  if (offset < 0 || size < 0) return subrs.Allocate(0);
  const auto dict = whole.BytesAt(static_cast<size_t>(offset), static_cast<size_t>(size));
  if (!dict) return false;
  int64_t subrs_offset = -1;
  if (!ReadDict(*dict, [&](const DictEntry& entry) {
        if (entry.op == kSubrsOp) subrs_offset = entry.operands[1];
      })) {
    return false;
  }
  if (subrs_offset <= 0) return subrs.Allocate(0);
  ByteReader in(cff);
  if (!in.Seek(static_cast<size_t>(offset + subrs_offset))) return false;
  return ReadIndex(in, subrs);
}

// The string (or CID) of each glyph; predefined charsets are answered only for ISOAdobe.
bool ReadCharset(std::span<const uint8_t> cff, int64_t offset, size_t glyphs,
                 HeapArray<int32_t>& names) {
  if (!names.Allocate(glyphs)) return false;
  std::ranges::fill(names, -1);
  if (glyphs > 0) names[0] = 0;
  if (offset == 0) {
    for (size_t i = 0; i < glyphs && i < 229; ++i) names[i] = static_cast<int32_t>(i);
    return true;
  }
  if (offset <= 2) return true;
  ByteReader in(cff);
  if (!in.Seek(static_cast<size_t>(offset))) return false;
  const auto format = in.U8();
  if (!format) return false;
  size_t glyph = 1;
  while (glyph < glyphs) {
    const auto first = in.U16BE();
    if (!first) return false;
    size_t run = 1;
    if (*format == 1 || *format == 2) {
      const auto left = *format == 1 ? std::optional<uint16_t>(in.U8()) : in.U16BE();
      if (!left) return false;
      run += *left;
    } else if (*format != 0) {
      return false;
    }
    for (size_t i = 0; i < run && glyph < glyphs; ++i)
      names[glyph++] = *first + static_cast<int32_t>(i);
  }
  return true;
}

// The Font DICT of each glyph of a CID-keyed font.
bool ReadFdSelect(std::span<const uint8_t> cff, int64_t offset, size_t glyphs,
                  HeapArray<uint8_t>& fds) {
  ByteReader in(cff);
  if (offset < 0 || !in.Seek(static_cast<size_t>(offset)) || !fds.Allocate(glyphs)) return false;
  const auto format = in.U8();
  if (format == 0) {
    const auto bytes = in.Bytes(glyphs);
    if (!bytes) return false;
    std::ranges::copy(*bytes, fds.begin());
    return true;
  }
  if (format != 3) return false;
  const auto ranges = in.U16BE();
  auto first = in.U16BE();
  if (!ranges || !first || *first != 0) return false;
  for (uint32_t i = 0; i < *ranges; ++i) {
    const auto fd = in.U8();
    const auto next = in.U16BE();
    if (!fd || !next || *next < *first) return false;
    for (size_t glyph = *first; glyph < *next && glyph < glyphs; ++glyph) fds[glyph] = *fd;
    first = next;
  }
  return *first >= glyphs;
}

// The bare CFF font inside an sfnt, or the data itself when it is one.
std::optional<std::span<const uint8_t>> FindCff(std::span<const uint8_t> font, int32_t face_index) {
  ByteReader in(font);
  const auto tag = in.U32BE();
  if (!tag) return std::nullopt;
  if (font[0] == 1 && font.size() >= 4) return font;  // CFF header: major version 1
  size_t directory = 0;
  if (*tag == 0x74746366) {  // 'ttcf'
    if (!in.Seek(12 + 4 * static_cast<size_t>(std::max(face_index, 0)))) return std::nullopt;
    const auto offset = in.U32BE();
    if (!offset) return std::nullopt;
    directory = *offset;
  } else if (*tag != 0x4F54544F && *tag != 0x00010000 && *tag != 0x74727565) {
    return std::nullopt;
  }
  if (!in.Seek(directory + 4)) return std::nullopt;
  const auto tables = in.U16BE();
  if (!tables || !in.Seek(directory + 12)) return std::nullopt;
  for (uint32_t i = 0; i < *tables; ++i) {
    uint32_t table_tag = 0, checksum = 0, offset = 0, length = 0;
    if (!in.ReadBE(table_tag, checksum, offset, length)) return std::nullopt;
    if (table_tag == 0x43464620) {  // 'CFF '
      const auto table = ByteReader(font).BytesAt(offset, length);
      return table ? table : std::optional<std::span<const uint8_t>>(std::span<const uint8_t>());
    }
  }
  return std::nullopt;
}

// Glyph work from each glyph's own run and its seac components, which are found by standard
// code: `component` answers the work of a code's glyph, or nothing when it cannot tell.
template <typename Lookup>
bool TotalWork(CharstringWork& work, std::span<const Run> runs, Lookup&& component) {
  uint64_t largest_base = 0;
  for (const Run& run : runs) largest_base = std::max(largest_base, run.work);
  HeapArray<uint64_t> by_code;
  if (!by_code.Allocate(256)) return false;
  std::ranges::fill(by_code, kUnbounded);
  auto component_work = [&](int32_t code) {
    if (code < 0 || code > 255) return code == kUnknownSeac ? largest_base : 0;
    uint64_t& known = by_code[static_cast<size_t>(code)];
    if (known == kUnbounded) known = component(code).value_or(largest_base);
    return known;
  };
  for (size_t glyph = 0; glyph < runs.size(); ++glyph) {
    const Run& run = runs[glyph];
    uint64_t total = run.work;
    if (run.ending == Ending::kEnded && run.base != kNoSeac)
      total = Add(total, Add(component_work(run.base), component_work(run.accent)));
    work.glyph_work[glyph] = total;
    // A glyph past its own bound is never run, so it costs the font nothing.
    if (total <= kGlyphWorkLimit) work.font_work = Add(work.font_work, total);
    work.largest_glyph_work = std::max(work.largest_glyph_work, total);
  }
  return true;
}

std::optional<CharstringWork> MeasureCff(std::span<const uint8_t> cff, uint64_t budget) {
  CharstringWork work;
  work.format = CharstringFormat::kCff;
  auto refuse = [&] {
    work.beyond_reach = true;
    return std::optional<CharstringWork>(std::move(work));
  };
  ByteReader in(cff);
  const auto header_size = in.BytesAt(2, 1);
  Charstrings names, top_dicts, strings, global;
  if (!header_size || !in.Seek((*header_size)[0]) || !ReadIndex(in, names) ||
      !ReadIndex(in, top_dicts) || top_dicts.empty() || !ReadIndex(in, strings) ||
      !ReadIndex(in, global)) {
    return refuse();
  }
  TopDict top;
  Charstrings glyphs;
  ByteReader at(cff);
  if (!ReadTopDict(top_dicts[0], top) || top.charstring_type != 2 || top.charstrings < 0 ||
      !at.Seek(static_cast<size_t>(top.charstrings)) || !ReadIndex(at, glyphs)) {
    return refuse();
  }
  HeapArray<int32_t> charset;
  if (!ReadCharset(cff, top.charset, glyphs.size(), charset) ||
      !work.glyph_work.Allocate(glyphs.size()) || !work.engine_index.Allocate(glyphs.size())) {
    return refuse();
  }

  // The local subroutines of each Font DICT, and which one each glyph takes.
  HeapArray<CffSubrs> fonts;
  HeapArray<uint8_t> fd_of_glyph;
  if (top.cid_keyed) {
    Charstrings font_dicts;
    ByteReader fd_array(cff);
    if (top.fd_array < 0 || !fd_array.Seek(static_cast<size_t>(top.fd_array)) ||
        !ReadIndex(fd_array, font_dicts) || font_dicts.empty() || font_dicts.size() > 256 ||
        !ReadFdSelect(cff, top.fd_select, glyphs.size(), fd_of_glyph) ||
        !fonts.Allocate(font_dicts.size())) {
      return refuse();
    }
    for (size_t i = 0; i < font_dicts.size(); ++i) {
      fonts[i].global = global;
      TopDict font_dict;
      if (!ReadTopDict(font_dicts[i], font_dict) ||
          !ReadPrivateSubrs(cff, font_dict.private_size, font_dict.private_offset,
                            fonts[i].local)) {
        return refuse();
      }
    }
  } else {
    if (!fonts.Allocate(1) ||
        !ReadPrivateSubrs(cff, top.private_size, top.private_offset, fonts[0].local) ||
        !fd_of_glyph.Allocate(glyphs.size())) {
      return refuse();
    }
    fonts[0].global = global;
  }

  Type2Counter counter(budget);
  HeapArray<Run> runs;
  if (!runs.Allocate(glyphs.size())) return refuse();
  for (size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
    const uint8_t fd = fd_of_glyph[glyph];
    runs[glyph] = fd < fonts.size() ? counter.RunGlyph(glyphs[glyph], fonts[fd], fd)
                                    : Run{.work = kUnbounded, .ending = Ending::kStopped};
    if (counter.over_budget()) return refuse();
    work.engine_index[glyph] = top.cid_keyed ? static_cast<uint32_t>(std::max(charset[glyph], 0))
                                             : static_cast<uint32_t>(glyph);
  }
  work.scan_work = counter.spent();
  // A seac component is found by the string of its standard code; CID-keyed fonts have none.
  const bool totalled = TotalWork(work, runs, [&](int32_t code) -> std::optional<uint64_t> {
    if (top.cid_keyed) return 0;
    if (top.charset == 1 || top.charset == 2) return std::nullopt;  // expert charsets
    const int32_t sid = StandardEncodingSid(code);
    const auto* found = std::ranges::find(charset, sid);
    return found == charset.end() ? 0 : runs[static_cast<size_t>(found - charset.begin())].work;
  });
  if (!totalled) return refuse();
  return work;
}

// ----- Type 1 -----

constexpr uint16_t kEexecKey = 55665, kCharstringKey = 4330;

void Decrypt(std::span<uint8_t> bytes, uint16_t key) {
  for (uint8_t& byte : bytes) {
    const uint8_t plain = byte ^ static_cast<uint8_t>(key >> 8);
    key = static_cast<uint16_t>((byte + key) * 52845u + 22719u);
    byte = plain;
  }
}

bool IsSpace(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0;
}
bool IsHexDigit(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
uint8_t HexValue(uint8_t c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The font program without PFB segment headers.
bool JoinSegments(std::span<const uint8_t> font, HeapArray<uint8_t>& joined) {
  if (font.size() < 2 || font[0] != 0x80) return joined.Assign(font);
  HeapArray<uint8_t> out;
  if (!out.AllocateUninitialized(font.size())) return false;
  size_t size = 0;
  ByteReader in(font);
  while (in.remaining() >= 2) {
    const auto marker = in.U8();
    const auto type = in.U8();
    if (*marker != 0x80 || *type == 3) break;
    const auto length = in.U32LE();
    if (!length) break;
    const auto bytes = in.Bytes(std::min<size_t>(*length, in.remaining()));
    std::ranges::copy(*bytes, out.begin() + size);
    size += bytes->size();
  }
  out.Truncate(size);
  joined = std::move(out);
  return true;
}

// The decrypted part after eexec, binary or hexadecimal.
bool DecryptPrivate(std::span<const uint8_t> program, HeapArray<uint8_t>& plain) {
  constexpr std::string_view kEexec = "eexec";
  const auto found = std::search(program.begin(), program.end(), kEexec.begin(), kEexec.end());
  if (found == program.end()) return false;
  std::span<const uint8_t> rest(found + kEexec.size(), program.end());
  while (!rest.empty() && IsSpace(rest[0])) rest = rest.subspan(1);
  const bool hex = rest.size() >= 4 && std::all_of(rest.begin(), rest.begin() + 4, IsHexDigit);
  if (!plain.AllocateUninitialized(rest.size())) return false;
  size_t size = 0;
  if (hex) {
    int32_t high = -1;
    for (const uint8_t c : rest) {
      if (!IsHexDigit(c)) {
        if (IsSpace(c)) continue;
        break;
      }
      if (high < 0) {
        high = HexValue(c);
      } else {
        plain[size++] = static_cast<uint8_t>(high << 4 | HexValue(c));
        high = -1;
      }
    }
  } else {
    std::ranges::copy(rest, plain.begin());
    size = rest.size();
  }
  plain.Truncate(size);
  Decrypt(plain, kEexecKey);
  return true;
}

// A reader of the tokens of the decrypted private part.
class PrivateReader {
 public:
  explicit PrivateReader(std::span<const uint8_t> text) : text_(text) {}

  bool AtEnd() {
    SkipSpace();
    return at_ >= text_.size();
  }
  size_t position() const { return at_; }
  void Seek(size_t at) { at_ = at; }

  // A string, a comment or a hexadecimal string is one token.
  std::string_view Token() {
    SkipSpace();
    const size_t start = at_;
    if (at_ < text_.size() && (text_[at_] == '(' || text_[at_] == '%' || text_[at_] == '<')) {
      SkipDelimited();
      return {reinterpret_cast<const char*>(text_.data() + start), at_ - start};
    }
    if (at_ < text_.size() && (text_[at_] == '/' || IsDelimiter(text_[at_]))) ++at_;
    while (at_ < text_.size() && !IsSpace(text_[at_]) && !IsDelimiter(text_[at_])) ++at_;
    return {reinterpret_cast<const char*>(text_.data() + start), at_ - start};
  }

  std::optional<int64_t> Integer() {
    const std::string_view token = Token();
    if (token.empty() || token.size() > 9) return std::nullopt;
    int64_t value = 0;
    size_t i = token[0] == '-' ? 1 : 0;
    if (i == token.size()) return std::nullopt;
    for (; i < token.size(); ++i) {
      if (token[i] < '0' || token[i] > '9') return std::nullopt;
      value = value * 10 + (token[i] - '0');
    }
    return token[0] == '-' ? -value : value;
  }

  // The binary after RD (or -|) and one space.
  std::optional<std::span<const uint8_t>> Binary(int64_t length) {
    Token();
    if (length < 0 || at_ + 1 > text_.size() || size_t(length) > text_.size() - at_ - 1)
      return std::nullopt;
    const auto bytes = text_.subspan(at_ + 1, static_cast<size_t>(length));
    at_ += 1 + static_cast<size_t>(length);
    return bytes;
  }

 private:
  static bool IsDelimiter(uint8_t c) {
    return c == '/' || c == '[' || c == ']' || c == '{' || c == '}' || c == '(' || c == ')' ||
           c == '<' || c == '>' || c == '%';
  }
  void SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
  }
  void SkipDelimited() {
    const uint8_t open = text_[at_++];
    if (open == '%') {
      while (at_ < text_.size() && text_[at_] != '\r' && text_[at_] != '\n') ++at_;
      return;
    }
    if (open == '<') {
      while (at_ < text_.size() && text_[at_++] != '>') {
      }
      return;
    }
    for (int32_t depth = 1; at_ < text_.size() && depth > 0; ++at_) {
      if (text_[at_] == '\\') {
        ++at_;  // an escaped character, which may be the last
      } else {
        depth += text_[at_] == '(' ? 1 : text_[at_] == ')' ? -1 : 0;
      }
    }
    at_ = std::min(at_, text_.size());
  }

  std::span<const uint8_t> text_;
  size_t at_ = 0;
};

struct Type1Charstring {
  int64_t number = 0;  // subroutine number; unused for glyphs
  std::span<const uint8_t> name;
  std::span<const uint8_t> data;
};

// Reads the private part token by token, stepping over every binary section, as the font
// engine does: "dup i n RD <n bytes>" in a Subrs array, "/name n RD <n bytes>" in CharStrings.
bool ReadPrivate(std::span<const uint8_t> text, HeapArray<Type1Charstring>& subrs,
                 HeapArray<Type1Charstring>& glyphs, int64_t& len_iv) {
  PrivateReader reader(text);
  enum class Section { kOther, kSubrs, kGlyphs } section = Section::kOther;
  while (!reader.AtEnd()) {
    const std::string_view token = reader.Token();
    if (token == "/lenIV") {
      if (const auto value = reader.Integer()) len_iv = *value;
    } else if (token == "/Subrs") {
      section = Section::kSubrs;
    } else if (token == "/CharStrings") {
      section = Section::kGlyphs;
    } else if ((token == "dup" && section == Section::kSubrs) ||
               (token.size() > 1 && token[0] == '/' && section == Section::kGlyphs)) {
      const size_t after = reader.position();
      const auto number = section == Section::kSubrs ? reader.Integer() : 0;
      const auto length = reader.Integer();
      const auto data = number && length ? reader.Binary(*length) : std::nullopt;
      if (!data) {
        reader.Seek(after);
        continue;
      }
      HeapArray<Type1Charstring>& list = section == Section::kSubrs ? subrs : glyphs;
      if (!list.Resize(list.size() + 1)) return false;
      const auto name = section == Section::kGlyphs
                            ? text.subspan(after - token.size() + 1, token.size() - 1)
                            : std::span<const uint8_t>();
      list[list.size() - 1] = {*number, name, *data};
    }
  }
  std::stable_sort(
      subrs.begin(), subrs.end(),
      [](const Type1Charstring& a, const Type1Charstring& b) { return a.number < b.number; });
  return true;
}

class Type1Counter : public Counter {
 public:
  Type1Counter(uint64_t budget, std::span<const Type1Charstring> subrs)
      : Counter(budget), subrs_(subrs) {}

  Run RunGlyph(std::span<const uint8_t> charstring) { return Interpret(charstring, 0, {}); }

 private:
  // A number may appear in more than one Subrs array; the dearest counts. The standard hint
  // replacement subroutine takes the number of the next one from its caller ("n 4 callsubr"),
  // so a subroutine that does so is read again for that number.
  Run Call(int32_t number, int32_t nesting, Operand caller_top) {
    Run run = CallWith(number, nesting, {.from_caller = true},
                       static_cast<uint64_t>(static_cast<uint32_t>(number)));
    if (run.needs_caller && caller_top.known) {
      const uint64_t key = uint64_t{1} << 63 |
                           uint64_t{static_cast<uint32_t>(caller_top.value)} << 32 |
                           static_cast<uint32_t>(number);
      run = CallWith(number, nesting, {.known = true, .value = caller_top.value}, key);
    }
    run.needs_caller = run.needs_caller && caller_top.from_caller;
    return run;
  }

  // A computed number may name any subroutine, so the dearest of them bounds the call.
  Run CallAny(int32_t nesting, Operand caller_top) {
    const uint64_t key = uint64_t{1} << 62 | uint64_t{caller_top.known} << 33 |
                         uint64_t{caller_top.from_caller} << 32 |
                         static_cast<uint32_t>(caller_top.value);
    if (const Run* known = memo_.Find(key)) return *known;
    if (bounding_ || !Spend(subrs_.size())) return {.work = kUnbounded, .ending = Ending::kStopped};
    bounding_ = true;
    Run bound{.ending = Ending::kStopped};
    for (size_t i = 0; i < subrs_.size(); ++i) {
      if (i > 0 && subrs_[i].number == subrs_[i - 1].number) continue;
      bound.Bound(Call(static_cast<int32_t>(subrs_[i].number), nesting, caller_top), i == 0);
    }
    bounding_ = false;
    if (!memo_.Insert(key, bound)) over_budget_ = true;
    return bound;
  }

  Run CallWith(int32_t number, int32_t nesting, Operand caller_top, uint64_t key) {
    if (nesting >= kMaxNesting) return {.work = kUnbounded, .ending = Ending::kStopped};
    if (const Run* known = memo_.Find(key)) return *known;
    Run dearest{.ending = Ending::kStopped};  // a number that no entry has
    auto subr = std::lower_bound(
        subrs_.begin(), subrs_.end(), number,
        [](const Type1Charstring& entry, int64_t wanted) { return entry.number < wanted; });
    for (bool first = true; subr != subrs_.end() && subr->number == number; ++subr, first = false) {
      const Run run = Interpret(subr->data, nesting + 1, caller_top);
      if (first || run.work > dearest.work) dearest = run;
    }
    if (!memo_.Insert(key, dearest)) over_budget_ = true;
    return dearest;
  }

  Run Interpret(std::span<const uint8_t> charstring, int32_t nesting, Operand caller_top) {
    Run run;
    Spend(charstring.size());
    // What this charstring pushed, on the caller's top operand; the results of othersubrs wait
    // for pop.
    std::array<Operand, kMaxStackDepth> stack{};
    stack[0] = caller_top;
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
              const Operand accent = pop(), base = pop();
              run.base = base.known ? base.value : kUnknownSeac;
              run.accent = accent.known ? accent.value : kUnknownSeac;
              run.ending = Ending::kEnded;
              return run;
            }
            case 12: {  // div
              pop();
              pop();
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
              if (count.value > depth) caller_gone = true;
              depth = std::max(0, depth - count.value);
              // Hint replacement hands its subroutine number back; the others give what this
              // count does not follow.
              pending = count.value;
              for (int32_t i = 0; i < pending; ++i) results[static_cast<size_t>(i)] = Operand{};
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
    if (nesting == 0) run.ending = Ending::kEnded;
    return run;
  }

  std::span<const Type1Charstring> subrs_;
};

bool IsType1(std::span<const uint8_t> font) {
  std::span<const uint8_t> text = font;
  if (text.size() >= 6 && text[0] == 0x80 && text[1] == 1) text = text.subspan(6);
  auto starts = [&](std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
  };
  return starts("%!PS-AdobeFont") || starts("%!FontType");
}

std::optional<CharstringWork> MeasureType1(std::span<const uint8_t> font, uint64_t budget) {
  CharstringWork work;
  work.format = CharstringFormat::kType1;
  auto refuse = [&] {
    work.beyond_reach = true;
    return std::optional<CharstringWork>(std::move(work));
  };
  HeapArray<uint8_t> program, text;
  if (!JoinSegments(font, program) || !DecryptPrivate(program, text)) return refuse();
  int64_t len_iv = 4;
  HeapArray<Type1Charstring> subrs, glyphs;
  if (!ReadPrivate(text, subrs, glyphs, len_iv)) return refuse();

  // Charstrings are decrypted in place: each has bytes of its own.
  auto decrypt = [&](Type1Charstring& charstring) {
    auto bytes =
        std::span<uint8_t>(const_cast<uint8_t*>(charstring.data.data()), charstring.data.size());
    if (len_iv < 0) return;
    Decrypt(bytes, kCharstringKey);
    charstring.data = charstring.data.subspan(
        std::min<size_t>(static_cast<size_t>(len_iv), charstring.data.size()));
  };
  for (Type1Charstring& subr : subrs) decrypt(subr);
  for (Type1Charstring& glyph : glyphs) decrypt(glyph);

  size_t name_bytes = 0;
  for (const Type1Charstring& glyph : glyphs) name_bytes += glyph.name.size();
  if (!work.glyph_work.Allocate(glyphs.size()) || !work.names.Allocate(name_bytes) ||
      !work.name_offsets.Allocate(glyphs.size() + 1)) {
    return refuse();
  }
  size_t at = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    work.name_offsets[i] = static_cast<uint32_t>(at);
    std::ranges::copy(glyphs[i].name, work.names.begin() + at);
    at += glyphs[i].name.size();
  }
  work.name_offsets[glyphs.size()] = static_cast<uint32_t>(at);

  Type1Counter counter(budget, subrs);
  HeapArray<Run> runs;
  if (!runs.Allocate(glyphs.size())) return refuse();
  for (size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
    runs[glyph] = counter.RunGlyph(glyphs[glyph].data);
    if (counter.over_budget()) return refuse();
  }
  work.scan_work = counter.spent();
  // A seac component is found by the name of its standard code; the dearest of equal names.
  const bool totalled = TotalWork(work, runs, [&](int32_t code) -> std::optional<uint64_t> {
    const int32_t sid = StandardEncodingSid(code);
    const std::string_view name = sid == 0 ? ".notdef" : kStandardNames[sid - 1];
    uint64_t dearest = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      if (std::ranges::equal(glyphs[i].name, name)) dearest = std::max(dearest, runs[i].work);
    }
    return dearest;
  });
  if (!totalled) return refuse();
  return work;
}

}  // namespace

bool CharstringWork::TooCostly(std::span<const uint8_t> font) const {
  const uint64_t limit = Add(kFontWorkFloor, font.size() * kFontWorkPerByte);
  return beyond_reach || font_work > limit;
}

std::optional<CharstringWork> MeasureCharstrings(std::span<const uint8_t> font,
                                                 int32_t face_index) {
  const uint64_t budget = Add(uint64_t{1} << 20, font.size() * kScanWorkPerByte);
  if (IsType1(font)) return MeasureType1(font, budget);
  if (const auto cff = FindCff(font, face_index)) return MeasureCff(*cff, budget);
  return std::nullopt;
}

}  // namespace fonts
