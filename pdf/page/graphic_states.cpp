#include "pdf/page/graphic_states.h"

#include <utility>

#include "core/numeric.h"
#include "pdf/objects/array.h"

void CPDF_GraphicStates::SetLineDash(const CPDF_Array& dashes, float phase, float scale) {
  // A second holder forces a copy, so that a failure leaves the old dashes.
  CKV_CountRef<CKV_GraphStateData> changed = graph_state;
  CKV_GraphStateData* data = changed.GetModify();
  if (!data) return;
  data->SetDashCount(SaturatingCast<int32_t>(dashes.size()));
  if (data->dashes().size() != dashes.size()) return;
  for (size_t i = 0; i < dashes.size(); ++i) data->dashes()[i] = dashes.GetNumberAt(i) * scale;
  data->dash_phase = phase * scale;
  graph_state = std::move(changed);
}

bool CPDF_ParseState::CreateMissingStates() {
  return (general_state || general_state.New()) && (graph_state || graph_state.New()) &&
         (text_state || text_state.New()) && (color_state || color_state.New());
}
