// The forms that are being drawn inside one another, by object number, and what the page that
// draws them has read.
#pragma once

#include <cstdint>

#include "core/memory/heap_vector.h"
#include "pdf/page/page_readings.h"

class PDF_FormRecursionSet {
 public:
  // Forty forms that each draw the next one twice hold no loop, and yet take 2^40 steps. So a page
  // may run only this many forms that draw forms in turn, counted over all its outermost forms.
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
    if (!running_.empty() && !running_.back().draws_forms) {
      if (branchings_ == kMaxBranchings) return false;
      ++branchings_;
      running_.back().draws_forms = true;
    }
    return running_.Append({object_number});
  }
  void Leave() { running_.RemoveLast(); }

  PDF_PageReadings& readings() { return readings_; }

 private:
  struct Form {
    uint32_t object_number;
    bool draws_forms = false;
  };

  HeapVector<Form> running_;
  uint32_t branchings_ = 0;
  PDF_PageReadings readings_;
};
