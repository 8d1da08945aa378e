#include "pdf/page/form_object.h"

#include <utility>

void CPDF_FormObject::Transform(const CKV_Matrix& transform) {
  matrix.Concat(transform);
  CalcBoundingBox();
}

void CPDF_FormObject::CalcBoundingBox() {
  if (!content) return;
  box = content->CalcBoundingBox();
  matrix.TransformRect(box);
}

bool CPDF_FormObject::CopyData(const CPDF_GraphicsObject& source, bool with_marks) {
  const auto& other = static_cast<const CPDF_FormObject&>(source);
  std::unique_ptr<CPDF_FormContent> copy;
  if (other.content && !(copy = other.content->Clone(with_marks))) return false;
  matrix = other.matrix;
  content = std::move(copy);
  return true;
}
