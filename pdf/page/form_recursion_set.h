// The forms that are being drawn inside one another, by object number, and what drawing them has
// cost in one outermost content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/containers/ptr_map.h"
#include "core/memory/heap_vector.h"

class PDF_FormRecursionSet {
 public:
  // Forty forms that each draw the next one twice hold no loop, and yet take 2^40 steps. So one
  // outermost form may run only this many forms that draw forms in turn.
  static constexpr uint32_t kMaxBranchings = 1 << 16;

  bool Contains(uint32_t object_number) const {
    for (const Form& form : running_) {
      if (form.object_number == object_number) return true;
    }
    return false;
  }

  // Whether the form may be drawn now. If so, Leave must follow.
  [[nodiscard]] bool Enter(uint32_t object_number) {
    if (Contains(object_number)) return false;
    if (running_.empty()) {
      branchings_ = 0;
    } else if (!running_.back().draws_forms) {
      if (branchings_ == kMaxBranchings) return false;
      ++branchings_;
      running_.back().draws_forms = true;
    }
    return running_.Append({object_number});
  }
  void Leave() { running_.RemoveLast(); }

  // A form drawn again is read again. When the operator that draws it was read for the first
  // time, the input pays for that reading; when it was itself read again, the readings multiply,
  // and forms that draw one another several times make a small file's work grow without end. So
  // multiplied readings may read kFreeBytes, and kMaxRepetition times the bytes of the contents
  // read for the first time; beyond, no more content is read.
  static constexpr uint64_t kFreeBytes = 2 << 20;
  static constexpr uint64_t kMaxRepetition = 64;

  struct Reading {
    bool repeated = false;    // the content was read before
    bool multiplied = false;  // it is drawn by a reading that is repeated or multiplied itself
  };

  // Whether the current content may draw a form: always, unless its readings would multiply
  // past the budget.
  bool MayBeginReading() const { return !(reading_.repeated || reading_.multiplied) || !spent(); }

  // Begins the reading of a form's content, drawn from the current one. EndReading with the
  // answer goes back to the drawing content.
  Reading BeginReading(const void* content) {
    const Reading outer = reading_;
    reading_ = {.repeated = IsRepeated(content), .multiplied = outer.repeated || outer.multiplied};
    return outer;
  }
  void EndReading(Reading outer) { reading_ = outer; }

  // Accounts for bytes of the current content about to be interpreted. False for a multiplied
  // reading once the budget is spent.
  [[nodiscard]] bool Charge(size_t bytes) {
    if (!reading_.repeated) first_bytes_ += bytes;
    if (!reading_.multiplied) return true;
    multiplied_bytes_ += bytes;
    return !spent();
  }
  bool spent() const {
    return multiplied_bytes_ > kFreeBytes &&
           (multiplied_bytes_ - kFreeBytes) / kMaxRepetition > first_bytes_;
  }

 private:
  // Remembers the content. Null is no stream, and never repeats.
  bool IsRepeated(const void* content) {
    if (!content) return false;
    bool* seen = seen_.FindOrInsert(content);
    return !seen || std::exchange(*seen, true);
  }

  struct Form {
    uint32_t object_number;
    bool draws_forms = false;
  };

  HeapVector<Form> running_;
  uint32_t branchings_ = 0;
  CKV_MapPtrTemplate<const void*, bool> seen_;
  Reading reading_;
  uint64_t first_bytes_ = 0;
  uint64_t multiplied_bytes_ = 0;
};
