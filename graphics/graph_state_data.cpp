/*
 * Copies stroke parameters while sharing one counted block of dashes, which is split only when a
 * state that shares it asks for writable dashes. The count is a plain integer, so states that
 * share a block need outside locking to be used on several threads.
 */
#include "graphics/graph_state_data.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

CKV_GraphStateData& CKV_GraphStateData::operator=(const CKV_GraphStateData& other) {
  if (this == &other) return *this;
  line_cap = other.line_cap;
  line_join = other.line_join;
  dash_phase = other.dash_phase;
  miter_limit = other.miter_limit;
  line_width = other.line_width;
  if (other.dashes_) ++other.dashes_->use_count;
  ReleaseDashes();
  dashes_ = other.dashes_;
  return *this;
}

// `count` dashes, the first ones from `values` and the rest zeros. Null when memory runs out.
CKV_GraphStateData::Dashes* CKV_GraphStateData::NewDashes(std::span<const float> values,
                                                          size_t count) {
  // `values` must not hold more than `count` entries. The new block starts with one use, which
  // belongs to the caller.
  if (count > std::numeric_limits<uint32_t>::max()) return nullptr;
  void* block = KV_AllocArray(1, sizeof(Dashes) + count * sizeof(float));
  if (!block) return nullptr;
  Dashes* dashes = std::construct_at(static_cast<Dashes*>(block));
  dashes->count = static_cast<uint32_t>(count);
  std::fill(std::copy(values.begin(), values.end(), dashes->values()), dashes->values() + count,
            0.0f);
  return dashes;
}

void CKV_GraphStateData::ReleaseDashes() {
  Dashes* dashes = std::exchange(dashes_, nullptr);
  if (dashes && --dashes->use_count == 0) KV_Free(dashes);
}

void CKV_GraphStateData::SetDashCount(int32_t count) {
  ReleaseDashes();
  if (count > 0) dashes_ = NewDashes({}, static_cast<size_t>(count));
}

// Copying the state while a returned span is in use makes later writes through it show in both
// states.
std::span<float> CKV_GraphStateData::dashes() {
  if (!dashes_) return {};
  if (dashes_->use_count > 1) {
    // The const overload reads without splitting. The old block is released only after the copy
    // succeeds, so a failure leaves the shared dashes in place.
    Dashes* own = NewDashes(std::as_const(*this).dashes(), dashes_->count);
    if (!own) return {};
    ReleaseDashes();
    dashes_ = own;
  }
  return {dashes_->values(), dashes_->count};
}
