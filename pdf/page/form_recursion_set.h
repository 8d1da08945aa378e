// The forms that are being drawn inside one another, by object number, what the page that draws
// them has read, and the records that its objects took last.
#pragma once

#include <cstdint>

#include "core/memory/heap_vector.h"
#include "pdf/page/content_marks.h"
#include "pdf/page/graphic_states.h"
#include "pdf/page/page_readings.h"

// Forty forms that each draw the next one twice hold no loop, and yet take 2^40 steps: each draw
// pays from the page's allowance, which ends them.
class PDF_FormRecursionSet {
 public:
  explicit PDF_FormRecursionSet(uint64_t base_units = PDF_PageReadings::kBaseUnits)
      : readings_(base_units) {}

  bool Contains(uint32_t object_number) const {
    for (const uint32_t running : running_) {
      if (running == object_number) return true;
    }
    return false;
  }

  // Whether the form may be drawn now, which it may not inside itself. If so, Leave must follow.
  [[nodiscard]] bool Enter(uint32_t object_number) {
    if (Contains(object_number)) return false;
    if (running_.Append(object_number)) return true;
    readings_.NoteFailure();
    return false;
  }
  void Leave() { running_.RemoveLast(); }

  PDF_PageReadings& readings() { return readings_; }

  // The records that the page's last object took of each kind: the next object pays for those it
  // takes besides, and shares the text and colour records that equal these, as a form drawn again
  // sets again what its last draw set.
  CPDF_GraphicStates& last_states() { return last_states_; }
  CPDF_ContentMarksRef& last_marks() { return last_marks_; }

 private:
  HeapVector<uint32_t> running_;
  PDF_PageReadings readings_;
  CPDF_GraphicStates last_states_;
  CPDF_ContentMarksRef last_marks_;
};
