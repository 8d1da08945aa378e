/*
 * Carries a colour from a CIE-based space to CMYK, gray or sRGB by way of XYZ. DecodeAbc gives XYZ
 * under the space's own white, which is then adapted to D65 for sRGB, or to D50 before an ICC
 * output transform. SetWhitePoint has to come before conversions, since it also derives the
 * matrices that adapt when there is no ICC module. Output transforms are kept by intent, so even a
 * conversion can change the space.
 */
#include "pdf/colorspace/cie_xyz.h"

#include <cmath>

#include "pdf/colorspace/color_rows.h"
#include "pdf/colorspace/srgb.h"
#include "pdf/function/float_math.h"

namespace {

using Triple = std::array<float, 3>;

constexpr CKV_Vector3 kNoWhite;
constexpr CKV_Vector3 kD65 = {0.9504f, 1, 1.0889f};
constexpr CKV_Vector3 kD50 = {0.9642f, 1, 0.82491f};

// From XYZ to cone responses.
constexpr CKV_Matrix3x3 kBradford = {0.8951f,  0.2664f,  -0.1614f,  //
                                     -0.7502f, 1.7135f,  0.0367f,   //
                                     0.0389f,  -0.0685f, 1.0296f};

// The darkest colour that the colorimetric and saturation intents ask for, in L*a*b*.
constexpr Triple kOutputBlack = {16, 0, 0};

// By PDF_RenderIntent.
constexpr int32_t kIccIntents[kRenderIntentCount] = {
    kIccRelativeColorimetric, kIccAbsoluteColorimetric, kIccSaturation, kIccPerceptual};

Triple ToTriple(const CKV_Vector3& v) { return {v.x, v.y, v.z}; }

bool AreSameWhite(const CKV_Vector3& a, const CKV_Vector3& b) {
  constexpr float kTolerance = 1e-5f;
  return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance &&
         std::abs(a.z - b.z) < kTolerance;
}

// Scales the cone responses so that from_white lands on to_white. The product applies from right
// to left: into cone responses, through the gains, back to XYZ. From D50 to D65 the third gain is
// about 1.0896 / 0.8183 = 1.33.
CKV_Matrix3x3 AdaptationMatrix(const CKV_Vector3& from_white, const CKV_Vector3& to_white) {
  const CKV_Vector3 from = kBradford.TransformVector(from_white);
  const CKV_Vector3 to = kBradford.TransformVector(to_white);
  const CKV_Matrix3x3 gains = {.m00 = to.x / from.x, .m11 = to.y / from.y, .m22 = to.z / from.z};
  return kBradford.Inverse().Multiply(gains).Multiply(kBradford);
}

}  // namespace

// Clamping comes before the power, because a negative base has no real power for a fractional
// gamma. Three values are read, so a space with fewer components needs its own override, as
// CPDF_CalGray has.
CKV_Vector3 CPDF_CIEXYZ::DecodeAbc(const float* values) const {
  return AbcToXyz({pdf::Power(pdf::ClampToUnit(values[0]), gamma_.x),
                   pdf::Power(pdf::ClampToUnit(values[1]), gamma_.y),
                   pdf::Power(pdf::ClampToUnit(values[2]), gamma_.z)});
}

void CPDF_CIEXYZ::SetWhitePoint(const CKV_Vector3& white) {
  white_point_ = white;
  ComputeAdaptationMatrices();
}

void CPDF_CIEXYZ::ComputeAdaptationMatrices() {
  // Without a white the gains would divide by zero. The matrices can stay unset, since Adapt
  // returns before it reads them.
  if (white_point_ == kNoWhite) return;
  to_d65_ = AdaptationMatrix(white_point_, kD65);
  to_d50_ = AdaptationMatrix(white_point_, kD50);
}

bool CPDF_CIEXYZ::AdaptToD65(CKV_Vector3& xyz) const { return Adapt(xyz, kD65, to_d65_); }

bool CPDF_CIEXYZ::AdaptToD50(CKV_Vector3& xyz) const { return Adapt(xyz, kD50, to_d50_); }

bool CPDF_CIEXYZ::Adapt(CKV_Vector3& xyz, const CKV_Vector3& white,
                        const CKV_Matrix3x3& matrix) const {
  if (white_point_ == kNoWhite || AreSameWhite(white_point_, white)) return true;
  ICodec_IccModule* module = pdf::IccModule();
  if (!module) {
    xyz = matrix.TransformVector(xyz);
    return true;
  }
  // The module works on a copy, so xyz keeps its old value when adaptation fails.
  Triple color = ToTriple(xyz);
  if (!module->AdaptToIlluminant(color.data(), ToTriple(white_point_).data(),
                                 ToTriple(white).data(), color.data()))
    return false;
  xyz = {color[0], color[1], color[2]};
  return true;
}

void CPDF_CIEXYZ::AdaptedToRgb(const float* values, float& r, float& g, float& b) const {
  CKV_Vector3 xyz = DecodeAbc(values);
  AdaptToD65(xyz);
  PDF_XYZToSRGB(xyz.x, xyz.y, xyz.z, r, g, b);
}

// Lifts black to a dark neutral and leaves the D50 white in place. L* = 16 has a Y of ((16 + 16) /
// 116)^3, about 0.021, so a Y of 0 becomes 0.021, 0.5 becomes about 0.51 and 1 stays 1. Without
// the module nothing is scaled.
void CPDF_CIEXYZ::ApplyBlackPointScaling(CKV_Vector3& xyz) {
  ICodec_IccModule* module = pdf::IccModule();
  if (!module) return;
  Triple black = {};
  module->ConvertLabToXyz(kOutputBlack.data(), /*white=*/nullptr, black.data());
  const auto lift = [floor = black[1]](float value, float white) {
    return (1 - floor) * value + floor * white;
  };
  xyz = {lift(xyz.x, kD50.x), lift(xyz.y, kD50.y), lift(xyz.z, kD50.z)};
}

bool CPDF_CIEXYZ::TranslateXyz(const pdf::IccTransform& transform, CKV_Vector3 xyz, float* out,
                               PDF_RenderIntent intent) const {
  if (!AdaptToD50(xyz)) return false;
  // The scaling is relative to the D50 white, so it has to follow the adaptation.
  if (intent != PDF_RenderIntent::kPerceptual) ApplyBlackPointScaling(xyz);
  transform.Translate(ToTriple(xyz).data(), out);
  return true;
}

pdf::IccTransform CPDF_CIEXYZ::CreateOutputTransform(PDF_IccProfileKind kind,
                                                     PDF_RenderIntent intent) {
  CCodec_IccProfileSpec output;
  if (!pdf::DescribeDefaultProfile(kind, output)) return {};
  return pdf::IccTransform::Between(
      {.color_code = IccColorCode::kXyz, .source = IccProfileSource::kBuiltIn}, output,
      kIccIntents[static_cast<size_t>(intent)]);
}

const pdf::IccTransform* CPDF_CIEXYZ::GetOutputTransform(PDF_IccProfileKind kind,
                                                         PDF_RenderIntent intent) {
  TransformsByIntent& transforms = kind == PDF_IccProfileKind::kCmyk ? to_cmyk_ : to_gray_;
  pdf::IccTransform& transform = transforms[static_cast<size_t>(intent)];
  // A slot that could not be filled stays empty and is tried again at the next call.
  if (!transform) transform = CreateOutputTransform(kind, intent);
  return transform ? &transform : nullptr;
}

bool CPDF_CIEXYZ::ToCmyk(float* values, float& c, float& m, float& y, float& k,
                         PDF_RenderIntent intent, bool) {
  const pdf::IccTransform* transform = GetOutputTransform(PDF_IccProfileKind::kCmyk, intent);
  float cmyk[4] = {};
  // Testing values first keeps a null from being decoded. The local array leaves c, m, y and k
  // untouched on failure.
  if (!values || !transform || !TranslateXyz(*transform, DecodeAbc(values), cmyk, intent))
    return false;
  pdf::UnpackCmyk(cmyk, c, m, y, k);
  return true;
}

bool CPDF_CIEXYZ::ToGrayByIcc(const float* values, float& gray, PDF_RenderIntent intent) {
  if (!values) return false;
  // The weighted sum stands in only for a missing transform; a failed adaptation answers false
  // instead.
  if (const pdf::IccTransform* transform = GetOutputTransform(PDF_IccProfileKind::kGray, intent))
    return TranslateXyz(*transform, DecodeAbc(values), &gray, intent);
  gray = EstimateGray(values);
  return true;
}

void CPDF_CIEXYZ::RowToGray(uint8_t* dest, const uint8_t* src, int32_t pixels,
                            PDF_RenderIntent intent) {
  ConvertRow<1>(dest, src, pixels, pdf::kRound, [&](float* values, std::array<float, 1>& gray) {
    return ToGrayByIcc(values, gray[0], intent);
  });
}
