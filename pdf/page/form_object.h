// A form XObject that a content draws.
#pragma once

#include <memory>

#include "pdf/page/form_content.h"
#include "pdf/page/graphics_object.h"

class CPDF_FormObject final : public CPDF_GraphicsObject {
 public:
  static constexpr PDF_PageObjectType kType = PDF_PageObjectType::kForm;

  CPDF_FormObject() : CPDF_GraphicsObject(kType) {}

  void Transform(const CKV_Matrix& transform) override;

  // The box stays without a content.
  void CalcBoundingBox();

  // Form objects that draw one form alike share what it holds: a form drawn again costs little
  // more than the form object.
  std::shared_ptr<const CPDF_FormContent> content;
  CKV_Matrix matrix;  // from the space of the content's objects to page space

 private:
  bool CopyData(const CPDF_GraphicsObject& source, bool with_marks) override;
};
