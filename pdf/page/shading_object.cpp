/*
 * Moves and copies a shading object, whose extent comes from its clip path when it has one.
 */
#include "pdf/page/shading_object.h"

#include "pdf/colorspace/pattern.h"

CPDF_ShadingPattern* CPDF_ShadingObject::shading() const {
  const bool is_shading = pattern && pattern->type() == PDF_PatternType::kShading;
  return is_shading ? static_cast<CPDF_ShadingPattern*>(pattern.get()) : nullptr;
}

void CPDF_ShadingObject::Transform(const CKV_Matrix& transform) {
  matrix.Concat(transform);
  // Without a clip path the box itself is moved; otherwise it is taken anew from the clip path,
  // which must be transformed first.
  if (!clip_path) return transform.TransformRect(box);
  clip_path.Transform(transform);
  box = clip_path.GetClipBox();
}

bool CPDF_ShadingObject::CopyData(const CPDF_GraphicsObject& source, bool /*with_marks*/) {
  const auto& other = static_cast<const CPDF_ShadingObject&>(source);
  pattern = other.pattern;
  matrix = other.matrix;
  return true;
}
