/*
 * Implements the CalGray, CalRGB and Lab color spaces. Load reads the parameters from the
 * dictionary at index 1 of the color space array and must succeed before colors are converted.
 * Decoding then goes from component values to XYZ, and from there to RGB. CalGray and CalRGB leave
 * the last step to AdaptedToRgb, while Lab calls the sRGB conversion itself.
 */
#include "pdf/colorspace/cie_spaces.h"

#include <algorithm>

#include "pdf/colorspace/color_rows.h"
#include "pdf/colorspace/device_space.h"
#include "pdf/colorspace/srgb.h"
#include "pdf/objects/objects.h"

namespace {

constexpr CKV_Vector3 kLabWhite = {0.957f, 1, 1.0889f};

// Three numbers from `first` on, of which missing ones are 0.
CKV_Vector3 ReadVector(const CPDF_Array* array, size_t first = 0) {
  if (!array) return {};
  return {array->GetNumberAt(first), array->GetNumberAt(first + 1), array->GetNumberAt(first + 2)};
}

// The weights add up to 1, so equal components give back their own value.
float Luminance(float r, float g, float b) { return 0.3f * r + 0.59f * g + 0.11f * b; }

// The function g of ISO 32000-1, 8.6.5.4.
float LabToLinear(float f) { return f >= 6.0f / 29 ? f * f * f : (f - 4.0f / 29) * (108.0f / 841); }

}  // namespace

bool CPDF_CalGray::Load(CPDF_Document*, const CPDF_Array& array) {
  const CPDF_Dictionary* dictionary = array.GetDictAt(1);
  if (!dictionary) return false;
  SetWhitePoint(ReadVector(dictionary->GetArray("WhitePoint")));
  // A Gamma that is missing or 0 leaves the default. One value is stored three times because
  // DecodeAbc hands the gray on as three equal components.
  if (const float gamma = dictionary->GetNumber("Gamma"); gamma != 0)
    gamma_ = {gamma, gamma, gamma};
  return true;
}

CKV_Vector3 CPDF_CalGray::DecodeAbc(const float* values) const {
  // The base class must be named here; an unqualified call would come back to this method without
  // end.
  return CPDF_CIEXYZ::DecodeAbc(std::array{values[0], values[0], values[0]}.data());
}

CKV_Vector3 CPDF_CalGray::AbcToXyz(const CKV_Vector3& abc) const {
  // Each gray is a scaled white point, so it keeps the tint of white: 0.5 with white (0.95, 1,
  // 1.09) gives (0.475, 0.5, 0.545).
  return {white_point().x * abc.x, white_point().y * abc.y, white_point().z * abc.z};
}

bool CPDF_CalGray::ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent) {
  AdaptedToRgb(values, r, g, b);
  return true;
}

bool CPDF_CalGray::FromRgb(float* values, float r, float g, float b) const {
  return pdf::GrayFromRgb(values, r, g, b);
}

void CPDF_CalGray::RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t, int32_t,
                            PDF_RenderIntent intent, bool) {
  ConvertRowToBgr(dest, src, pixels, intent, pdf::kRound);
}

bool CPDF_CalRGB::Load(CPDF_Document*, const CPDF_Array& array) {
  const CPDF_Dictionary* dictionary = array.GetDictAt(1);
  if (!dictionary) return false;
  SetWhitePoint(ReadVector(dictionary->GetArray("WhitePoint")));

  const CKV_Vector3 gamma = ReadVector(dictionary->GetArray("Gamma"));
  // Missing numbers arrive as 0 and become 1, so [2.2 0 2.2] is used as 2.2, 1, 2.2.
  const auto or_linear = [](float value) { return value > 0 ? value : 1; };
  gamma_ = {or_linear(gamma.x), or_linear(gamma.y), or_linear(gamma.z)};

  if (const CPDF_Array* matrix = dictionary->GetArray("Matrix")) {
    const CKV_Vector3 a = ReadVector(matrix), b = ReadVector(matrix, 3), c = ReadVector(matrix, 6);
    // The file lists the XYZ of A, then of B, then of C. They are regrouped so that the three X
    // values come first, then Y, then Z.
    matrix_ = {a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z};
  }
  return true;
}

CKV_Vector3 CPDF_CalRGB::AbcToXyz(const CKV_Vector3& abc) const {
  return matrix_.TransformVector(abc);
}

float CPDF_CalRGB::EstimateGray(const float* values) const {
  // Weighs the raw components, with neither gamma nor matrix, which makes it cheap but only an
  // estimate.
  return Luminance(values[0], values[1], values[2]);
}

bool CPDF_CalRGB::ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent) {
  // Runs of one color are common, so the last result is kept and answered again for equal values.
  // The intent is not part of the key because it is not used. Code that changes the parameters
  // after a conversion must also clear this pair.
  if (const CKV_Vector3 abc = {values[0], values[1], values[2]}; abc != last_abc_) {
    last_abc_ = abc;
    AdaptedToRgb(values, last_rgb_.x, last_rgb_.y, last_rgb_.z);
  }
  r = last_rgb_.x;
  g = last_rgb_.y;
  b = last_rgb_.z;
  return true;
}

bool CPDF_CalRGB::FromRgb(float* values, float r, float g, float b) const {
  std::ranges::copy(std::array{r, g, b}, values);
  return true;
}

void CPDF_CalRGB::RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t, int32_t,
                           PDF_RenderIntent intent, bool unmanaged) {
  // Unmanaged rows are taken as plain RGB: only the byte order changes, and the calibration is
  // skipped.
  if (unmanaged) return PDF_RgbRowToBgr(dest, src, pixels);
  ConvertRowToBgr(dest, src, pixels, intent, pdf::kRound);
}

bool CPDF_LabCS::Load(CPDF_Document*, const CPDF_Array& array) {
  const CPDF_Dictionary* dictionary = array.GetDictAt(1);
  if (!dictionary) return false;
  // This white serves every Lab space loaded here; the dictionary's own entry is not read.
  SetWhitePoint(kLabWhite);
  if (const CPDF_Array* range = dictionary->GetArray("Range")) {
    // Range has pairs for a* and b* only, so ranges_[0], that of L*, keeps its default.
    ranges_[1] = PDF_Interval::At(*range, 0);
    ranges_[2] = PDF_Interval::At(*range, 1);
  }
  return true;
}

void CPDF_LabCS::GetComponentRange(size_t index, float& default_value, float& min,
                                   float& max) const {
  const PDF_Interval range = ranges_[std::min(index, ranges_.size() - 1)];
  // The default is 0 or the nearest value in range: for 10 to 50 it is 10.
  default_value = range.Clip(0);
  min = range.min;
  max = range.max;
}

void CPDF_LabCS::ExpandLabComponents(float* values) const {
  for (const auto [min, max] : ranges_) {
    *values = min + (max - min) * *values;
    ++values;
  }
}

void CPDF_LabCS::DecodePixel(const uint8_t* pixel, float* values) const {
  CPDF_ColorSpace::DecodePixel(pixel, values);
  ExpandLabComponents(values);
}

CKV_Vector3 CPDF_LabCS::AbcToXyz(const CKV_Vector3& lab) const {
  const auto limit = [](float value, PDF_Interval range) {
    // Were min above max, std::clamp would be undefined; this order then gives max.
    return std::min(range.max, std::max(range.min, value));
  };
  const float fy = (limit(lab.x, ranges_[0]) + 16) / 116;
  // These are not XYZ yet but the three values that DecodeAbc puts through LabToLinear and scales
  // by the white point. L* 100 with a* and b* 0 gives 1, 1, 1, hence white itself; L* 0 gives
  // 16/116 = 4/29, which LabToLinear turns into 0.
  return {fy + limit(lab.y, ranges_[1]) / 500, fy, fy - limit(lab.z, ranges_[2]) / 200};
}

CKV_Vector3 CPDF_LabCS::DecodeAbc(const float* values) const {
  const CKV_Vector3 f = AbcToXyz({values[0], values[1], values[2]});
  return {LabToLinear(f.x) * white_point().x, LabToLinear(f.y) * white_point().y,
          LabToLinear(f.z) * white_point().z};
}

void CPDF_LabCS::LabToRgb(const float* values, float& r, float& g, float& b) const {
  // Expects values in Lab units, as DecodePixel leaves them, not fractions.
  const CKV_Vector3 xyz = DecodeAbc(values);
  PDF_XYZToSRGB(xyz.x, xyz.y, xyz.z, r, g, b);
}

bool CPDF_LabCS::ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent) {
  LabToRgb(values, r, g, b);
  return true;
}

float CPDF_LabCS::EstimateGray(const float* values) const {
  float r, g, b;
  // The components are not amounts of red, green and blue, so the estimate needs the full
  // conversion. It goes through LabToRgb because ToRgb is not const.
  LabToRgb(values, r, g, b);
  return Luminance(r, g, b);
}
