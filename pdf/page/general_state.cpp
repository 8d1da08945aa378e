/*
 * Maps the names of blend modes and render intents to enum values, and ties each use of a transfer
 * function to the document's render data. A use obtains its function in the constructor and gives
 * it back in the destructor; a copy runs that constructor again, so each release answers one
 * successful request.
 */
#include "pdf/page/general_state.h"

#include <algorithm>

#include "core/numeric.h"
#include "pdf/doc_render_data.h"
#include "pdf/document.h"
#include "pdf/module_manager.h"

namespace {

constexpr int32_t kUnsupportedFeatureError = 2;

// The names that share the ID "Colo" are told apart by length: 10 bytes for ColorDodge, 9 for
// ColorBurn, and any other length counts as Color.
KV_BlendType ColorBlendType(size_t name_length) {
  if (name_length == CKV_ByteStringView("ColorDodge").size()) return KV_BlendType::kColorDodge;
  if (name_length == CKV_ByteStringView("ColorBurn").size()) return KV_BlendType::kColorBurn;
  return KV_BlendType::kColor;
}

}  // namespace

KV_BlendType PDF_GetBlendType(CKV_ByteStringView name) {
  switch (name.GetID()) {
    case FourCC("Norm"):
    case FourCC("Comp"): return KV_BlendType::kNormal;
    case FourCC("Mult"): return KV_BlendType::kMultiply;
    case FourCC("Scre"): return KV_BlendType::kScreen;
    case FourCC("Over"): return KV_BlendType::kOverlay;
    case FourCC("Dark"): return KV_BlendType::kDarken;
    case FourCC("Ligh"): return KV_BlendType::kLighten;
    case FourCC("Colo"): return ColorBlendType(name.size());
    case FourCC("Hard"): return KV_BlendType::kHardLight;
    case FourCC("Soft"): return KV_BlendType::kSoftLight;
    case FourCC("Diff"): return KV_BlendType::kDifference;
    case FourCC("Excl"): return KV_BlendType::kExclusion;
    // The name has three letters, so a zero byte takes the fourth place of the ID.
    case FourCC("Hue\0"): return KV_BlendType::kHue;
    case FourCC("Satu"): return KV_BlendType::kSaturation;
    case FourCC("Lumi"): return KV_BlendType::kLuminosity;
  }
  // Without a module manager the name goes unreported, and the answer is Normal all the same.
  if (const CPDF_ModuleManager* manager = PDF_GetModuleManager())
    manager->ReportError(kUnsupportedFeatureError, "Unsupported Blend Type");
  return KV_BlendType::kNormal;
}

PDF_RenderIntent PDF_GetRenderIntent(CKV_ByteStringView name) {
  switch (name.GetID()) {
    case FourCC("Abso"): return PDF_RenderIntent::kAbsoluteColorimetric;
    case FourCC("Satu"): return PDF_RenderIntent::kSaturation;
    case FourCC("Perc"): return PDF_RenderIntent::kPerceptual;
    default: return PDF_RenderIntent::kRelativeColorimetric;
  }
}

PDF_TransferFuncUse::PDF_TransferFuncUse(CPDF_Document* document, const CPDF_Object* object) {
  CPDF_DocRenderData* render_data = document ? document->GetRenderData() : nullptr;
  function_ = render_data ? render_data->GetTransferFunc(object) : nullptr;
  // The document and the object are kept only once a function was obtained, so the destructor has
  // nothing to release for a use that got none.
  if (!function_) return;
  document_ = document;
  object_ = object;
}

PDF_TransferFuncUse::~PDF_TransferFuncUse() {
  if (CPDF_DocRenderData* render_data = document_ ? document_->GetRenderData() : nullptr)
    render_data->ReleaseTransferFunc(object_);
}

void CPDF_GeneralStateData::SetBlendMode(CKV_ByteStringView name) {
  // The array has 16 bytes and one is for the terminator, so 15 is the longest name that fits; a
  // longer one leaves both the stored name and the type as they were.
  if (name.size() >= blend_mode.size()) return;
  *std::ranges::copy(name.AsStd(), blend_mode.begin()).out = '\0';
  blend_type = PDF_GetBlendType(name);
}
