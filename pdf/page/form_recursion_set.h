// The forms that are being drawn inside one another, by object number.
#pragma once

#include <cstdint>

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

 private:
  struct Form {
    uint32_t object_number;
    bool draws_forms = false;
  };

  HeapVector<Form> running_;
  uint32_t branchings_ = 0;
};
