#include "graphics/graph_state_data.h"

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

void CKV_GraphStateData::ReleaseDashes() {
  Dashes* dashes = std::exchange(dashes_, nullptr);
  if (dashes && --dashes->use_count == 0) delete dashes;
}

void CKV_GraphStateData::SetDashCount(int32_t count) {
  ReleaseDashes();
  if (count < 0) return;
  auto* dashes = new Dashes;
  if (dashes && !dashes->values.Allocate(static_cast<size_t>(count))) {
    delete dashes;
    dashes = nullptr;
  }
  dashes_ = dashes;
}

std::span<float> CKV_GraphStateData::dashes() {
  if (!dashes_) return {};
  if (dashes_->use_count > 1) {
    auto* own = new Dashes;
    if (!own || !own->values.Assign(dashes_->values.span())) {
      delete own;
      return {};
    }
    ReleaseDashes();
    dashes_ = own;
  }
  return dashes_->values.span();
}
