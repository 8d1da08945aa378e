/*
 * Keeps an image's box in step with its matrix, and copies an image object by cloning its image.
 */
#include "pdf/page/image_object.h"

void CPDF_ImageObject::Transform(const CKV_Matrix& transform) {
  matrix.Concat(transform);
  CalcBoundingBox();
}

void CPDF_ImageObject::CalcBoundingBox() {
  // The image fills the unit square, so a matrix that scales by 200 and 100 gives a box 200 wide
  // and 100 high.
  box = {0, 1, 0, 1};
  matrix.TransformRect(box);
}

bool CPDF_ImageObject::CopyData(const CPDF_GraphicsObject& source, bool /*with_marks*/) {
  const auto& other = static_cast<const CPDF_ImageObject&>(source);
  const CPDF_Image* original = other.image();
  PDF_ImageHandle copy;
  // Cloning comes before any assignment, so a failure changes nothing; a source without an image
  // is copied as such.
  if (original && !(copy = original->Clone())) return false;
  image_ = std::move(copy);
  matrix = other.matrix;
  return true;
}
