// The stroke parameters of a graphics state (ISO 32000-1, 8.4.3).

#pragma once

#include <cstdint>
#include <span>

#include "core/memory/memory.h"

class CKV_GraphStateData : public CKV_Object {
 public:
  CKV_GraphStateData() = default;

  // A copy shares the dash array, which may be as long as the content that set it, so that
  // changing another parameter of a shared state costs the same whatever the dashes.
  CKV_GraphStateData(const CKV_GraphStateData& other) { *this = other; }
  CKV_GraphStateData& operator=(const CKV_GraphStateData& other);
  ~CKV_GraphStateData() { ReleaseDashes(); }

  // Replaces the dashes by `count` zeros for the caller to fill. A negative count or a failed
  // allocation leaves none.
  void SetDashCount(int32_t count);

  // Takes a dash array of its own first; empty when that cannot be allocated.
  std::span<float> dashes();
  std::span<const float> dashes() const {
    return dashes_ ? std::span<const float>(dashes_->values(), dashes_->count)
                   : std::span<const float>();
  }

  int32_t line_cap = 0;
  int32_t line_join = 0;
  float dash_phase = 0;
  float miter_limit = 10;
  float line_width = 1;

 private:
  // One block: this header, then the dashes.
  struct Dashes {
    float* values() { return reinterpret_cast<float*>(this + 1); }
    int32_t use_count = 1;
    uint32_t count = 0;
  };

  static Dashes* NewDashes(std::span<const float> values, size_t count);
  void ReleaseDashes();

  Dashes* dashes_ = nullptr;
};
