// An image that a content paints.
#pragma once

#include <utility>

#include "pdf/page/graphics_object.h"
#include "pdf/page/image.h"

// Pairs an image with the matrix that places it. Assigning `matrix` directly leaves the box as it
// was, so CalcBoundingBox must follow; Transform does both.
class CPDF_ImageObject final : public CPDF_GraphicsObject {
 public:
  static constexpr PDF_PageObjectType kType = PDF_PageObjectType::kImage;

  explicit CPDF_ImageObject(PDF_ImageHandle image = {})
      : CPDF_GraphicsObject(kType), image_(std::move(image)) {}

  CPDF_Image* image() const { return image_.get(); }
  // False for an image from the page data, for one held through a shared handle, and when there is
  // no image.
  bool owns_image() const { return image_.is_own(); }

  void Transform(const CKV_Matrix& transform) override;
  void CalcBoundingBox();

  CKV_Matrix matrix;  // from the unit square to page space

 private:
  bool CopyData(const CPDF_GraphicsObject& source, bool with_marks) override;

  PDF_ImageHandle image_;
};
