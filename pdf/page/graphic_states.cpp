/*
 * Changes, completes and compares the records of a graphics state. As other holders may share a
 * record, the dash pattern is built in a separate copy that replaces the old record at the end,
 * and states are compared by the addresses of their records.
 */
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
  // When the data does not hold as many dashes as were asked for, the copy is dropped and the old
  // pattern stays, phase included.
  if (data->dashes().size() != dashes.size()) return;
  // Lengths and phase take the same scale: with a scale of 2, dashes of 3 and 1 with phase 1
  // become 6 and 2 with phase 2.
  for (size_t i = 0; i < dashes.size(); ++i) data->dashes()[i] = dashes.GetNumberAt(i) * scale;
  data->dash_phase = phase * scale;
  graph_state = std::move(changed);
}

// Stops at the first record that cannot be made. Those made before it stay, so a later call fills
// only the gaps.
bool CPDF_ParseState::CreateMissingStates() {
  return (general_state || general_state.New()) && (graph_state || graph_state.New()) &&
         (text_state || text_state.New()) && (color_state || color_state.New());
}

// Records with equal contents at different addresses count as different, so false does not prove
// that the states differ in effect.
bool CPDF_ParseState::IsSharedWith(const CPDF_ParseState& other) const {
  return clip_path.get() == other.clip_path.get() && graph_state.get() == other.graph_state.get() &&
         color_state.get() == other.color_state.get() &&
         text_state.get() == other.text_state.get() &&
         general_state.get() == other.general_state.get() && text_matrix == other.text_matrix &&
         ctm == other.ctm && parent_matrix == other.parent_matrix &&
         text_position == other.text_position && line_start == other.line_start &&
         leading == other.leading && rise == other.rise &&
         horizontal_scale == other.horizontal_scale;
}
