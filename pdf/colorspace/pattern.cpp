/*
 * Builds tiling and shading patterns from their PDF objects. The constructors read only plain
 * dictionary entries; `CPDF_ShadingPattern::Load` fetches the colour space and the functions
 * later, under the mutex. It has to succeed before `GetMeshBBox` is called, which reads the mesh
 * with what it has set. The box is found at the first request and kept until `Clear`.
 */
#include "pdf/colorspace/pattern.h"

#include <algorithm>

#include "pdf/colorspace/mesh_stream.h"
#include "pdf/doc_page_data.h"
#include "pdf/objects/objects.h"

namespace {

constexpr int32_t kColoredPaintType = 1;

}  // namespace

// For the shading operator the source object is the shading itself, not a pattern.
// `pattern_object_` is then null, so `GetPatternDict` gives null and the constructor ends before
// any matrix is read.
CPDF_Pattern::CPDF_Pattern(PDF_PatternType type, CPDF_Document* document,
                           const CPDF_Object* source_object, bool for_shading_operator,
                           const CKV_Matrix* parent_matrix)
    : type_(type),
      document_(document),
      source_object_(source_object),
      pattern_object_(for_shading_operator ? nullptr : source_object),
      parent_matrix_(parent_matrix ? *parent_matrix : CKV_Matrix{}) {
  const CPDF_Dictionary* dictionary = GetPatternDict();
  if (!dictionary) return;
  pattern_matrix_ = dictionary->GetMatrix("Matrix");
  if (parent_matrix) pattern_matrix_.Concat(*parent_matrix);
}

const CPDF_Dictionary* CPDF_Pattern::GetPatternDict() const {
  return pattern_object_ ? pattern_object_->GetDict() : nullptr;
}

CPDF_TilingPattern::CPDF_TilingPattern(CPDF_Document* document, const CPDF_Object* object,
                                       const CKV_Matrix* parent_matrix)
    : CPDF_Pattern(PDF_PatternType::kTiling, document, object, /*for_shading_operator=*/false,
                   parent_matrix) {
  const CPDF_Dictionary* dictionary = GetPatternDict();
  if (!dictionary) return;
  // Any other value makes the pattern uncoloured.
  colored_ = dictionary->GetInteger("PaintType") == kColoredPaintType;
  tiling_type_ = dictionary->GetInteger("TilingType");
}

CPDF_ShadingPattern::CPDF_ShadingPattern(CPDF_Document* document, const CPDF_Object* object,
                                         bool for_shading_operator, const CKV_Matrix* parent_matrix)
    : CPDF_Pattern(PDF_PatternType::kShading, document, object, for_shading_operator,
                   parent_matrix),
      for_shading_operator_(for_shading_operator) {
  if (for_shading_operator) shading_object_ = object;
  if (const CPDF_Dictionary* dictionary = GetPatternDict())
    shading_object_ = dictionary->GetElementValue("Shading");
}

bool CPDF_ShadingPattern::Load() {
  // `Clear` takes this lock again on the same thread, so the mutex must allow that.
  const CKV_ScopedLock lock(mutex());
  // The type doubles as the mark of a finished load. It is therefore set last: a failure leaves
  // kNone, and the next call tries again.
  if (shading_type_ != PDF_ShadingType::kNone) return true;
  const CPDF_Dictionary* dictionary = shading_object_ ? shading_object_->GetDict() : nullptr;
  if (!dictionary) return false;

  // This also forgets a mesh box that was marked unreadable because it was requested before the
  // load.
  Clear();
  color_space_ =
      PDF_ColorSpaceUse(PDF_GetColorSpace(document(), dictionary->GetElementValue("ColorSpace")));
  if (!color_space_) return false;
  LoadFunctions(dictionary->GetElementValue("Function"));
  shading_type_ = PDF_ShadingType{dictionary->GetInteger("ShadingType")};
  return true;
}

void CPDF_ShadingPattern::LoadFunctions(const CPDF_Object* object) {
  if (const auto* array = PDF_Cast<CPDF_Array>(object)) {
    // The count follows the array, not the success of each load: a function that fails leaves a
    // null in its place, and the others keep their positions.
    function_count_ = std::min(array->size(), kMaxFunctions);
    for (size_t i = 0; i < function_count_; ++i)
      functions_[i] = PDF_LoadFunction(document(), array->GetDirectAt(i));
    return;
  }
  functions_[0] = PDF_LoadFunction(document(), object);
  // A single function counts only if it loaded. With a count of 0, the mesh reader expects full
  // colours in the data instead of one function input.
  function_count_ = functions_[0] ? 1 : 0;
}

void CPDF_ShadingPattern::Clear() {
  const CKV_ScopedLock lock(mutex());
  functions_ = {};
  function_count_ = 0;
  color_space_ = {};
  shading_type_ = PDF_ShadingType::kNone;
  mesh_box_state_ = MeshBox::kNotRead;
}

CKV_FloatRect CPDF_ShadingPattern::GetMeshBBox(const CKV_Matrix& matrix) {
  if (mesh_box_state_ == MeshBox::kNotRead) {
    const std::optional<CKV_FloatRect> box =
        PDF_GetMeshShadingBox(shading_object_, shading_type_, functions(), color_space());
    // Failure is remembered too, so an unreadable mesh is not decoded again at each call.
    mesh_box_state_ = box ? MeshBox::kRead : MeshBox::kUnreadable;
    if (box) mesh_box_ = *box;
  }
  if (mesh_box_state_ == MeshBox::kUnreadable) return {};
  // The mapping changes its argument, so it works on a copy: the kept box stays in shading space,
  // ready for another matrix.
  CKV_FloatRect box = mesh_box_;
  matrix.TransformRect(box);
  return box;
}
