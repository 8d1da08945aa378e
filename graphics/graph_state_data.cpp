#include "graphics/graph_state_data.h"

CKV_GraphStateData& CKV_GraphStateData::operator=(const CKV_GraphStateData& other) {
  if (this == &other) return *this;
  line_cap = other.line_cap;
  line_join = other.line_join;
  dash_phase = other.dash_phase;
  miter_limit = other.miter_limit;
  line_width = other.line_width;
  if (!dashes_.Assign(other.dashes())) dashes_.Reset();
  return *this;
}

void CKV_GraphStateData::SetDashCount(int32_t count) {
  if (count < 0 || !dashes_.Allocate(static_cast<size_t>(count))) dashes_.Reset();
}
