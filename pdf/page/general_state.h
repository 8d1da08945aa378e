// The parameters of a graphics state that only an ExtGState dictionary sets (ISO 32000-1, 8.4.5).
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "core/geometry/matrix.h"
#include "core/memory/memory.h"
#include "core/strings/string_view.h"
#include "graphics/blend_type.h"
#include "pdf/colorspace/render_intent.h"
#include "pdf/page/count_ref.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Object;
class CPDF_TransferFunc;

// Both go by the first four bytes. An unknown blend mode is reported to the host, and is Normal.
KV_BlendType PDF_GetBlendType(CKV_ByteStringView name);
PDF_RenderIntent PDF_GetRenderIntent(CKV_ByteStringView name);

// One use of a transfer function in a document's render data. A copy takes its own.
class PDF_TransferFuncUse {
 public:
  PDF_TransferFuncUse() = default;
  PDF_TransferFuncUse(CPDF_Document* document, const CPDF_Object* object);
  PDF_TransferFuncUse(const PDF_TransferFuncUse& other)
      : PDF_TransferFuncUse(other.document_, other.object_) {}
  PDF_TransferFuncUse& operator=(PDF_TransferFuncUse other) noexcept {
    std::swap(document_, other.document_);
    std::swap(object_, other.object_);
    std::swap(function_, other.function_);
    return *this;
  }
  ~PDF_TransferFuncUse();

  CPDF_TransferFunc* get() const { return function_; }

 private:
  CPDF_Document* document_ = nullptr;
  const CPDF_Object* object_ = nullptr;
  CPDF_TransferFunc* function_ = nullptr;
};

// The PDF objects belong to the document.
struct CPDF_GeneralStateData : CKV_Object {
  // Ignores a name that does not fit `blend_mode`.
  void SetBlendMode(CKV_ByteStringView name);

  std::array<char, 16> blend_mode = {"Normal"};  // terminated
  KV_BlendType blend_type = KV_BlendType::kNormal;
  const CPDF_Dictionary* soft_mask = nullptr;
  CKV_Matrix soft_mask_matrix = {0, 0, 0, 0, 0, 0};  // the CTM when the mask was set
  float stroke_alpha = 1;
  float fill_alpha = 1;
  const CPDF_Object* transfer = nullptr;
  PDF_TransferFuncUse transfer_function;  // for a renderer to load from `transfer`
  CKV_Matrix matrix;                      // the CTM at the last ExtGState
  PDF_RenderIntent render_intent = PDF_RenderIntent::kRelativeColorimetric;
  bool text_knockout = false;
  bool stroke_adjustment = false;
  bool alpha_is_shape = false;
  bool stroke_overprint = false;
  bool fill_overprint = false;
  int32_t overprint_mode = 0;
  const CPDF_Object* black_generation = nullptr;
  const CPDF_Object* undercolor_removal = nullptr;
  const CPDF_Object* halftone = nullptr;
  float flatness = 1;
  float smoothness = 0;
};

class CPDF_GeneralStateRef : public CKV_CountRef<CPDF_GeneralStateData> {
 public:
  void SetRenderIntent(CKV_ByteStringView name) {
    Set(&CPDF_GeneralStateData::render_intent, PDF_GetRenderIntent(name));
  }
};
