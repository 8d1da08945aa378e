// The base of the page objects: what a content paints, each with the state that was in force.
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "core/memory/memory.h"
#include "pdf/page/content_marks.h"
#include "pdf/page/graphic_states.h"

enum class PDF_PageObjectType : uint32_t { kText = 1, kPath, kImage, kShading, kForm, kEmpty = 7 };

class CPDF_GraphicsObject : public CPDF_GraphicStates, public CKV_Object {
 public:
  CPDF_GraphicsObject(const CPDF_GraphicsObject&) = delete;
  CPDF_GraphicsObject& operator=(const CPDF_GraphicsObject&) = delete;
  virtual ~CPDF_GraphicsObject() = default;

  PDF_PageObjectType type() const { return type_; }

  // Moves the object within page space.
  virtual void Transform(const CKV_Matrix& matrix) = 0;

  // False, and nothing changes, for a source of another kind or when memory runs out.
  bool Copy(const CPDF_GraphicsObject& source, bool with_marks);

  // Null when memory runs out.
  std::unique_ptr<CPDF_GraphicsObject> Clone(bool with_marks) const;

  // The box, transformed when a matrix is given, and rounded outward.
  CKV_Rect GetBBox(const CKV_Matrix* matrix = nullptr) const;

  CKV_FloatRect box;  // in page space
  CPDF_ContentMarksRef marks;

 protected:
  explicit CPDF_GraphicsObject(PDF_PageObjectType type) : type_(type) {}

 private:
  // Copies what the kind adds, from another object of the same kind.
  virtual bool CopyData(const CPDF_GraphicsObject& /*source*/, bool /*with_marks*/) { return true; }

  const PDF_PageObjectType type_;
};

// Carries the marks of a marked-content sequence that paints nothing.
class CPDF_EmptyObject final : public CPDF_GraphicsObject {
 public:
  static constexpr PDF_PageObjectType kType = PDF_PageObjectType::kEmpty;

  CPDF_EmptyObject() : CPDF_GraphicsObject(kType) {}

  void Transform(const CKV_Matrix& /*matrix*/) override {}
};

// Null for an unknown kind, and when memory runs out.
std::unique_ptr<CPDF_GraphicsObject> PDF_CreatePageObject(PDF_PageObjectType type);

// The object as the kind T, or null when it is of another.
template <typename T>
T* PDF_PageObjectAs(CPDF_GraphicsObject& object) {
  return object.type() == T::kType ? static_cast<T*>(&object) : nullptr;
}
template <typename T>
const T* PDF_PageObjectAs(const CPDF_GraphicsObject& object) {
  return object.type() == T::kType ? static_cast<const T*>(&object) : nullptr;
}
