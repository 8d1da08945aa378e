// The graphics state (ISO 32000-1, 8.4), as five records that page objects share.
#pragma once

#include "core/geometry/matrix.h"
#include "graphics/graph_state_data.h"
#include "pdf/page/clip_path.h"
#include "pdf/page/color_state.h"
#include "pdf/page/count_ref.h"
#include "pdf/page/general_state.h"
#include "pdf/page/text_state.h"

class CPDF_Array;

struct CPDF_GraphicStates {
  void CopyStates(const CPDF_GraphicStates& other) { *this = other; }
  void SetLineDash(const CPDF_Array& dashes, float phase, float scale);

  CPDF_ClipPathRef clip_path;
  CKV_CountRef<CKV_GraphStateData> graph_state;
  CPDF_ColorStateRef color_state;
  CPDF_TextStateRef text_state;
  CPDF_GeneralStateRef general_state;
};

struct PDF_Point {
  bool operator==(const PDF_Point&) const = default;

  float x = 0;
  float y = 0;
};

// All that the operator q saves.
struct CPDF_ParseState : CPDF_GraphicStates {
  void Copy(const CPDF_ParseState& other) { *this = other; }

  // Gives every missing record but the clip path its defaults. False when memory runs out.
  bool CreateMissingStates();

  // Whether the two hold the same records and the same values: all that a form drawn as an
  // object inherits.
  bool IsSharedWith(const CPDF_ParseState& other) const;

  CKV_Matrix text_matrix;
  CKV_Matrix ctm;
  CKV_Matrix parent_matrix;  // that of the enclosing form, in which its patterns lie
  PDF_Point text_position;
  PDF_Point line_start;
  float leading = 0;
  float rise = 0;
  float horizontal_scale = 1;
};
