/*
 * Copies page objects and makes new ones by type. Clone asks PDF_CreatePageObject for an object of
 * its own type and fills it through Copy, which leaves to the virtual CopyData whatever that kind
 * adds to the base.
 */
#include "pdf/page/graphics_object.h"

#include "pdf/page/page_objects.h"

bool CPDF_GraphicsObject::Copy(const CPDF_GraphicsObject& source, bool with_marks) {
  if (&source == this) return true;
  // CopyData runs before the other steps because it can fail: a false answer then comes before the
  // states, marks or box have changed.
  if (source.type_ != type_ || !CopyData(source, with_marks)) return false;
  CopyStates(source);
  // Without marks the target keeps the ones it had, which in a clone are those of a new object.
  if (with_marks) marks = source.marks;
  box = source.box;
  return true;
}

std::unique_ptr<CPDF_GraphicsObject> CPDF_GraphicsObject::Clone(bool with_marks) const {
  std::unique_ptr<CPDF_GraphicsObject> clone = PDF_CreatePageObject(type_);
  if (!clone || !clone->Copy(*this, with_marks)) return nullptr;
  return clone;
}

CKV_Rect CPDF_GraphicsObject::GetBBox(const CKV_Matrix* matrix) const {
  CKV_FloatRect rect = box;
  if (matrix) matrix->TransformRect(rect);
  return rect.GetOuterRect();
}

std::unique_ptr<CPDF_GraphicsObject> PDF_CreatePageObject(PDF_PageObjectType type) {
  switch (type) {
    case PDF_PageObjectType::kText: return std::make_unique<CPDF_TextObject>();
    case PDF_PageObjectType::kPath: return std::make_unique<CPDF_PathObject>();
    case PDF_PageObjectType::kImage: return std::make_unique<CPDF_ImageObject>();
    case PDF_PageObjectType::kShading: return std::make_unique<CPDF_ShadingObject>();
    case PDF_PageObjectType::kForm: return std::make_unique<CPDF_FormObject>();
    case PDF_PageObjectType::kEmpty: return std::make_unique<CPDF_EmptyObject>();
  }
  // Reached only by a value that is no enumerator, such as 6, which the enum skips.
  return nullptr;
}
