/*
 * Describes ICC profiles for the codec layer's module and makes colour transforms with it. Each
 * function that needs the module fetches it from the module manager, and gives false or an empty
 * transform when there is none. A transform keeps a pointer to the module that made it, both to
 * convert and to destroy its handle, so the module must outlive it.
 */
#include "pdf/colorspace/icc_transform.h"

#include "core/numeric.h"
#include "pdf/colorspace/color_rows.h"
#include "pdf/module_manager.h"

namespace {

struct KindTraits {
  IccColorCode color_code;
  int32_t components;
  int32_t default_profile;
};

KindTraits TraitsOf(PDF_IccProfileKind kind) {
  switch (kind) {
    case PDF_IccProfileKind::kGray: return {IccColorCode::kGray, 1, kIccDefaultGray};
    case PDF_IccProfileKind::kCmyk: return {IccColorCode::kCmyk, 4, kIccDefaultCmyk};
    default: return {IccColorCode::kRgb, 3, kIccDefaultRgb};
  }
}

}  // namespace

void PDF_FillIccProfileSpec(CCodec_IccProfileSpec& spec, bool swapped, PDF_IccProfileKind kind,
                            std::span<const uint8_t> profile) {
  const KindTraits traits = TraitsOf(kind);
  // The spec holds only the address of the profile's bytes, so they must live as long as it is in
  // use.
  spec = {.color_code = traits.color_code,
          .source = IccProfileSource::kBytes,
          .format_flags = swapped ? kIccSwapChannels : 0,
          .profile_data = profile.data(),
          .profile_size = SaturatingCast<uint32_t>(profile.size()),
          .components = traits.components};
}

namespace pdf {

ICodec_IccModule* IccModule() {
  const CPDF_ModuleManager* manager = PDF_GetModuleManager();
  return manager ? manager->GetIccModule() : nullptr;
}

bool DescribeDefaultProfile(PDF_IccProfileKind kind, CCodec_IccProfileSpec& spec) {
  ICodec_IccModule* module = IccModule();
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!module || !module->GetDefaultProfile(TraitsOf(kind).default_profile, data, size))
    return false;
  PDF_FillIccProfileSpec(spec, /*swapped=*/false, kind, {data, size});
  return true;
}

IccTransform IccTransform::Between(const CCodec_IccProfileSpec& source,
                                   const CCodec_IccProfileSpec& destination, int32_t icc_intent) {
  ICodec_IccModule* module = IccModule();
  if (!module) return {};
  // A null handle makes the transform empty, and `unique_ptr` then never calls the destroyer.
  return {module, module->CreateTransform(source, destination, /*proof=*/nullptr, icc_intent)};
}

IccTransform IccTransform::ToSrgb(std::span<const uint8_t> profile, int32_t components) {
  ICodec_IccModule* module = IccModule();
  if (!module) return {};
  return {module, module->CreateTransformToRgb(
                      profile.data(), SaturatingCast<uint32_t>(profile.size()), components)};
}

// The transform must not be empty: the module is reached through the handle's deleter, which holds
// a null pointer in a default-made transform.
void IccTransform::TranslateToCmyk(const float* in, float& c, float& m, float& y, float& k) const {
  float cmyk[4] = {};
  Translate(in, cmyk);
  UnpackCmyk(cmyk, c, m, y, k);
}

}  // namespace pdf
