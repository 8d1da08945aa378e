// The stroke parameters of a graphics state (ISO 32000-1, 8.4.3).

#pragma once

#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"

class CKV_GraphStateData : public CKV_Object {
 public:
  CKV_GraphStateData() = default;

  // A copy whose dash array cannot be allocated has no dashes.
  CKV_GraphStateData(const CKV_GraphStateData& other) { *this = other; }
  CKV_GraphStateData& operator=(const CKV_GraphStateData& other);
  bool IsWholeCopyOf(const CKV_GraphStateData& other) const {
    return dashes_.size() == other.dashes_.size();
  }

  // Replaces the dashes by `count` zeros for the caller to fill. A negative count or a failed
  // allocation leaves none.
  void SetDashCount(int32_t count);

  std::span<float> dashes() { return dashes_.span(); }
  std::span<const float> dashes() const { return dashes_.span(); }

  int32_t line_cap = 0;
  int32_t line_join = 0;
  float dash_phase = 0;
  float miter_limit = 10;
  float line_width = 1;

 private:
  HeapArray<float> dashes_;
};
