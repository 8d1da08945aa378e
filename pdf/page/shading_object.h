// A shading that the operator sh paints over the clipping region.
#pragma once

#include "pdf/page/graphics_object.h"
#include "pdf/page_data_use.h"

class CPDF_ShadingPattern;

class CPDF_ShadingObject final : public CPDF_GraphicsObject {
 public:
  static constexpr PDF_PageObjectType kType = PDF_PageObjectType::kShading;

  CPDF_ShadingObject() : CPDF_GraphicsObject(kType) {}

  // Null unless the pattern is a shading pattern.
  CPDF_ShadingPattern* shading() const;

  // The clip path moves too, as it is the object's only outline.
  void Transform(const CKV_Matrix& transform) override;

  PDF_PatternUse pattern;
  CKV_Matrix matrix;  // from the shading's space to page space

 private:
  bool CopyData(const CPDF_GraphicsObject& source, bool with_marks) override;
};
