/*
 * Draws a shared form content through a matrix of its own: moving the form changes the matrix
 * alone, and the box is then worked out anew from the content's box.
 */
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
  // A copy without marks drops those of the objects within.
  std::shared_ptr<const CPDF_FormContent> copy = other.content;
  if (copy && !with_marks && !(copy = other.content->Clone(with_marks))) return false;
  // Nothing is assigned until the clone has succeeded, so a failed copy leaves this object as it
  // was.
  matrix = other.matrix;
  content = std::move(copy);
  return true;
}
