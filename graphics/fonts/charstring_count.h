// What the charstring count shares between its Type 2 and Type 1 interpreters: the abstract
// operands, the run of one charstring, the memo of runs and the budget of the count.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "core/byte_reader.h"
#include "core/memory/heap_array.h"

namespace fonts::charstrings {

constexpr uint64_t kUnbounded = UINT64_MAX;

inline uint64_t Add(uint64_t a, uint64_t b) { return a > kUnbounded - b ? kUnbounded : a + b; }

// Past this nesting the font engine gives up on the glyph; the Type 2 limit is 10.
constexpr int32_t kMaxNesting = 16;
constexpr int32_t kMaxStackDepth = 48;
constexpr int32_t kMaxStems = 96;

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
  uint64_t exit_state = 0;                   // Type 2 only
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

// What a memo entry stands for: the subroutine (its set and index, or the number a Type 1 call
// names) and the state in which it is entered.
struct RunKey {
  uint64_t subroutine = 0;
  uint64_t state = 0;
  bool operator==(const RunKey&) const = default;
};

// A memo of runs by key, with open addressing.
class RunMemo {
 public:
  const Run* Find(const RunKey& key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = Hash(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (!slots_[i].used) return nullptr;
      if (slots_[i].key == key) return &slots_[i].run;
    }
  }

  bool Insert(const RunKey& key, const Run& run) {
    if ((used_ + 1) * 2 > slots_.size() && !Grow()) return false;
    size_t i = Hash(key);
    while (slots_[i].used && !(slots_[i].key == key)) i = (i + 1) & (slots_.size() - 1);
    used_ += !slots_[i].used;
    slots_[i] = {key, run, true};
    return true;
  }

 private:
  struct Slot {
    RunKey key;
    Run run;
    bool used = false;
  };

  size_t Hash(const RunKey& key) const {
    const uint64_t mixed = (key.subroutine * 0x9E3779B97F4A7C15ull) ^ key.state;
    return static_cast<size_t>((mixed * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
  }

  bool Grow() {
    HeapArray<Slot> old;
    old.swap(slots_);
    if (!slots_.Allocate(std::max<size_t>(64, old.size() * 2))) return false;
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.used && !Insert(slot.key, slot.run)) return false;
    }
    return true;
  }

  HeapArray<Slot> slots_;
  size_t used_ = 0;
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
std::optional<Operand> ReadNumber(ByteReader& in, uint8_t b0, bool type1);

}  // namespace fonts::charstrings
