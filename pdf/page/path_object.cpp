/*
 * Keeps a path object's box in step with its path, pen and matrix. Transform changes only the
 * matrix and then measures the path again, so repeated transforms do not loosen the box.
 */
#include "pdf/page/path_object.h"

namespace {

// A line of width 0 is drawn one device pixel wide.
constexpr float kHairlineMargin = 0.5f;
constexpr int32_t kMiterJoin = 0;

}  // namespace

void CPDF_PathObject::Transform(const CKV_Matrix& transform) {
  matrix.Concat(transform);
  CalcBoundingBox();
}

void CPDF_PathObject::CalcBoundingBox() {
  if (!path) return;
  const CKV_GraphStateData* pen = stroke ? graph_state.get() : nullptr;
  const bool hairline = pen && pen->line_width == 0;
  if (pen && !hairline) {
    // The miter limit matters only for miter joins; other joins are measured with 1.
    const float miter_limit = pen->line_join == kMiterJoin ? pen->miter_limit : 1;
    box = path->GetBoundingBoxWithStroke(pen->line_width, miter_limit);
  } else {
    box = path->GetBoundingBox();
  }
  matrix.TransformRect(box);
  // The margin is added after the matrix has been applied, so scaling does not change it.
  if (hairline) box.Inflate(kHairlineMargin);
}

bool CPDF_PathObject::CopyData(const CPDF_GraphicsObject& source, bool /*with_marks*/) {
  const auto& other = static_cast<const CPDF_PathObject&>(source);
  path = other.path;
  fill_type = other.fill_type;
  stroke = other.stroke;
  matrix = other.matrix;
  return true;
}
