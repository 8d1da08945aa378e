// Tiling and shading patterns (ISO 32000-1, 8.7), as the page data makes and caches them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "core/geometry/matrix.h"
#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "pdf/function/function.h"
#include "pdf/objects/object.h"
#include "pdf/page_data_use.h"

class CPDF_Document;

enum class PDF_PatternType : int32_t { kTiling = 1, kShading = 2 };

// It is as the file gives it, so it can have other values too.
enum class PDF_ShadingType : int32_t {
  kNone = 0,
  kFunctionBased,
  kAxial,
  kRadial,
  kFreeFormTriangles,
  kLatticeTriangles,
  kCoonsPatches,
  kTensorPatches,
};

using PDF_ShadingFunctions = std::span<const PDF_SharedFunction>;

class CPDF_Pattern : public CKV_LockObject, public CKV_Object {
 public:
  virtual ~CPDF_Pattern() = default;

  PDF_PatternType type() const { return type_; }
  CPDF_Document* document() const { return document_; }

  // What it was made from, and its key in the cache: the pattern or, for sh, the shading.
  const CPDF_Object* source_object() const { return source_object_; }

  // Null when it was made for the sh operator.
  const CPDF_Object* pattern_object() const { return pattern_object_; }

  // The pattern's own matrix, followed by the parent's.
  const CKV_Matrix& pattern_matrix() const { return pattern_matrix_; }
  const CKV_Matrix& parent_matrix() const { return parent_matrix_; }

 protected:
  CPDF_Pattern(PDF_PatternType type, CPDF_Document* document, const CPDF_Object* source_object,
               bool for_shading_operator, const CKV_Matrix* parent_matrix);

  // The dictionary of the pattern object, or null.
  const CPDF_Dictionary* GetPatternDict() const;

 private:
  const PDF_PatternType type_;
  CPDF_Document* const document_;
  const CPDF_Object* const source_object_;
  const CPDF_Object* const pattern_object_;
  const CKV_Matrix parent_matrix_;
  CKV_Matrix pattern_matrix_;
};

class CPDF_TilingPattern final : public CPDF_Pattern {
 public:
  CPDF_TilingPattern(CPDF_Document* document, const CPDF_Object* object,
                     const CKV_Matrix* parent_matrix);

  // Whether the cell brings its own colours.
  bool colored() const { return colored_; }
  int32_t tiling_type() const { return tiling_type_; }

 private:
  bool colored_ = false;
  int32_t tiling_type_ = 0;
};

// The accessors of what Load reads are for whoever holds the pattern's lock.
class CPDF_ShadingPattern final : public CPDF_Pattern {
 public:
  static constexpr size_t kMaxFunctions = 4;

  // For the sh operator, `object` is the shading itself.
  CPDF_ShadingPattern(CPDF_Document* document, const CPDF_Object* object, bool for_shading_operator,
                      const CKV_Matrix* parent_matrix);

  // Reads the shading, unless that has been done. False without a valid colour space.
  bool Load();

  // Back to the state before Load.
  void Clear();

  const CPDF_Object* shading_object() const { return shading_object_; }
  bool is_for_shading_operator() const { return for_shading_operator_; }
  PDF_ShadingType shading_type() const { return shading_type_; }
  bool IsMesh() const { return shading_type_ >= PDF_ShadingType::kFreeFormTriangles; }
  CPDF_ColorSpace* color_space() const { return color_space_.get(); }

  // A function of an array that failed to load is null.
  PDF_ShadingFunctions functions() const { return std::span(functions_).first(function_count_); }

  // Of a loaded mesh shading, the box of its points mapped by `matrix`, as PDF_GetMeshShadingBBox
  // gives it. The mesh is read on the first call only: a shading painted many times would
  // otherwise cost its data each time. The caller holds the mutex.
  CKV_FloatRect GetMeshBBox(const CKV_Matrix& matrix);

 private:
  void LoadFunctions(const CPDF_Object* object);

  enum class MeshBox : uint8_t { kNotRead, kRead, kUnreadable };

  const bool for_shading_operator_;
  const CPDF_Object* shading_object_ = nullptr;
  PDF_ShadingType shading_type_ = PDF_ShadingType::kNone;
  PDF_ColorSpaceUse color_space_;
  std::array<PDF_SharedFunction, kMaxFunctions> functions_;
  size_t function_count_ = 0;
  MeshBox mesh_box_state_ = MeshBox::kNotRead;
  CKV_FloatRect mesh_box_;  // in shading space
};
