// A filled or stroked path.
#pragma once

#include "pdf/page/graphics_object.h"

class CPDF_PathObject final : public CPDF_GraphicsObject {
 public:
  static constexpr PDF_PageObjectType kType = PDF_PageObjectType::kPath;

  CPDF_PathObject() : CPDF_GraphicsObject(kType) {}

  void Transform(const CKV_Matrix& transform) override;

  // The box stays without a path.
  void CalcBoundingBox();

  CPDF_PathRef path;
  PDF_FillType fill_type = PDF_FillType::kNone;
  bool stroke = false;
  CKV_Matrix matrix;  // from the path's points to page space

 private:
  bool CopyData(const CPDF_GraphicsObject& source, bool with_marks) override;
};
