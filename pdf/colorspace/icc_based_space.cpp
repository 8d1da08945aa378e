/*
 * Converts colours that an ICC profile defines, by the first way that is open: sRGB components
 * pass as they are, a profile without a transform to RGB leaves the work to an alternate space,
 * and others use the transform. Load() makes sure that there is a transform or an alternate, and
 * the later methods rely on that. Large images go through a lattice of colours converted in
 * advance. The transform to CMYK is made when first needed and is kept in the profile, under the
 * profile's own lock.
 */
#include "pdf/colorspace/icc_based_space.h"

#include <algorithm>
#include <cstring>

#include "pdf/colorspace/color_rows.h"
#include "pdf/colorspace/color_space_loader.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/objects.h"
#include "pdf/objects/stream_accessor.h"

namespace {

constexpr size_t kLatticeStep = 5;
// 52 levels: 0, 5, 10 and so on up to 255, which the step divides evenly.
constexpr size_t kLatticeLevels = 255 / kLatticeStep + 1;
// Three components make 52 * 52 * 52 = 140,608 points; a fourth would make over seven million.
constexpr size_t kMaxLatticeComponents = 3;

CPDF_ColorSpace* DeviceSpaceWith(size_t components) {
  using enum PDF_ColorSpaceFamily;
  return PDF_GetStockColorSpace(components == 3   ? kDeviceRgb
                                : components == 4 ? kDeviceCmyk
                                                  : kDeviceGray);
}

// The pixels of all points, where the last component changes fastest.
void FillLatticePoints(std::span<uint8_t> pixels, size_t components) {
  for (size_t point = 0; point * components < pixels.size(); ++point) {
    size_t digits = point;
    // Reads the point as a number in base 52, last digit first. With three components, point 53
    // has the digits 0, 1, 1 and so the pixel 0, 5, 5.
    for (size_t i = components; i-- > 0; digits /= kLatticeLevels)
      pixels[point * components + i] = static_cast<uint8_t>(digits % kLatticeLevels * kLatticeStep);
  }
}

}  // namespace

CPDF_ICCBasedCS::~CPDF_ICCBasedCS() {
  if (CPDF_DocPageData* page_data = PDF_GetPageData(document()))
    page_data->ReleaseIccProfile(stream_, profile_);
}

bool CPDF_ICCBasedCS::Load(CPDF_Document* document, const CPDF_Array& array) {
  stream_ = array.GetStreamAt(1);
  const CPDF_Dictionary* dictionary = stream_ ? stream_->GetDict() : nullptr;
  // A missing stream or dictionary counts as 0 components, which the next test refuses along with
  // 2.
  const int32_t components = dictionary ? dictionary->GetInteger("N") : 0;
  if (components != 1 && components != 3 && components != 4) return false;
  component_count_ = components;

  const CPDF_Array* range = dictionary->GetArray("Range");
  // Without a Range array each component runs from 0 to 1.
  for (size_t i = 0; i < component_count_; ++i)
    ranges_[i] = range ? PDF_Interval::At(*range, i) : PDF_Interval{0, 1};

  profile_ = PDF_GetIccProfile(document, stream_, components);
  if (!profile_ || profile_->component_count != components) return false;
  // No alternate is loaded in this case, so a null alternate_ tells the conversions to use the
  // transform.
  if (profile_->to_rgb) return true;
  LoadAlternate(document, dictionary->GetElementValue("Alternate"));
  return alternate_ != nullptr;
}

void CPDF_ICCBasedCS::LoadAlternate(CPDF_Document* document, const CPDF_Object* object) {
  // An Alternate that is the very object this space is loaded from would lead back to this space.
  if (object != source_object()) alternate_ = pdf::LoadAlternateSpace(document, object);
  // An alternate with more components would read past the values it is given. For N = 3 a CMYK
  // alternate gives way to DeviceRGB, while a gray one is kept and reads the first value.
  if (!alternate_ || alternate_->component_count() > component_count_)
    alternate_.reset(DeviceSpaceWith(component_count_));
}

// An alternate with fewer components would lose step with the pixels.
bool CPDF_ICCBasedCS::AlternateReadsRows() const {
  return alternate_ && alternate_->component_count() == component_count_;
}

void CPDF_ICCBasedCS::GetComponentRange(size_t index, float& default_value, float& min,
                                        float& max) const {
  // An index past the end gets the range of the last component.
  const PDF_Interval range = ranges_[std::min(index, component_count_ - 1)];
  default_value = 0;
  min = range.min;
  max = range.max;
}

bool CPDF_ICCBasedCS::ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) {
  // The sRGB test comes first, since such a profile may have an alternate as well.
  if (!profile_->is_srgb && alternate_) return alternate_->ToRgb(values, r, g, b, intent);

  std::array<float, kMaxComponents> clamped = {};
  for (size_t i = 0; i < component_count_; ++i) {
    const auto [min, max] = ranges_[i];
    // Unlike std::clamp, this is defined even for a range whose min exceeds its max. A NaN fails
    // both comparisons and becomes min.
    clamped[i] = values[i] > max ? max : std::max(min, values[i]);
  }
  // For sRGB the clamped components are already the result.
  std::array<float, kMaxComponents> rgb = clamped;
  if (!profile_->is_srgb) {
    const CKV_ScopedLock lock(mutex());
    profile_->to_rgb.Translate(clamped.data(), rgb.data());
  }
  r = rgb[0];
  g = rgb[1];
  b = rgb[2];
  return true;
}

void CPDF_ICCBasedCS::RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels,
                               int32_t image_width, int32_t image_height, PDF_RenderIntent intent,
                               bool) {
  if (profile_->is_srgb) return PDF_RgbRowToBgr(dest, src, pixels);
  if (AlternateReadsRows()) {
    return alternate_->RowToBgr(dest, src, pixels, image_width, image_height, intent,
                                /*unmanaged=*/false);
  }
  // This alternate has fewer components than the pixels, so it cannot walk the row itself.
  if (alternate_) return ConvertRowToBgr(dest, src, pixels, intent, pdf::kRound);

  // Guards the lattice as well as the transform: one call may be filling what another would read.
  const CKV_ScopedLock lock(mutex());
  if (PrepareLattice(int64_t{image_width} * image_height)) return LookUpRow(dest, src, pixels);
  profile_->to_rgb.TranslateScanline(dest, src, pixels);
}

// False when an image of this size is better converted directly, or memory is short.
bool CPDF_ICCBasedCS::PrepareLattice(int64_t image_pixels) {
  if (component_count_ > kMaxLatticeComponents) return false;
  size_t points = 1;
  for (size_t i = 0; i < component_count_; ++i) points *= kLatticeLevels;
  // The lattice must pay for itself: an image needs at least 78 pixels with one component, or
  // 210,912 with three. The size is tested before the lattice is, so a small image is converted
  // directly even when a lattice exists.
  if (std::cmp_less(image_pixels, points * 3 / 2)) return false;
  if (!lattice_.empty()) return true;

  HeapArray<uint8_t> pixels;
  // The lattice is allocated last. Were it allocated before a failure of `pixels`, the next call
  // would find it not empty and use it unfilled.
  if (!pixels.AllocateUninitialized(points * component_count_) || !lattice_.Allocate(points * 3))
    return false;
  FillLatticePoints(pixels.span(), component_count_);
  // The cast cannot overflow, with at most 140,608 points.
  profile_->to_rgb.TranslateScanline(lattice_.data(), pixels.data(), static_cast<int32_t>(points));
  return true;
}

void CPDF_ICCBasedCS::LookUpRow(uint8_t* dest, const uint8_t* src, int32_t pixels) const {
  const size_t components = component_count_;
  const uint8_t* const lattice = lattice_.data();
  for (; pixels > 0; --pixels, dest += 3) {
    size_t point = 0;
    // Rounds each byte down to its level and builds the index in the order of FillLatticePoints().
    // The pixel 10, 7, 255 has levels 2, 1, 51, hence point (2 * 52 + 1) * 52 + 51 = 5511.
    for (size_t i = 0; i < components; ++i) point = point * kLatticeLevels + *src++ / kLatticeStep;
    std::memcpy(dest, lattice + point * 3, 3);
  }
}

PDF_IccProfileKind CPDF_ICCBasedCS::Kind() const {
  if (component_count_ == 1) return PDF_IccProfileKind::kGray;
  // Load() admits only 1, 3 and 4 components, so what is left is CMYK.
  return component_count_ == 3 ? PDF_IccProfileKind::kRgb : PDF_IccProfileKind::kCmyk;
}

// A refusal is final for this space, while a missing profile may yet be installed.
CPDF_ICCBasedCS::CmykTransform CPDF_ICCBasedCS::PrepareCmykTransform() {
  // The profile's lock and not the space's, because to_cmyk belongs to the profile.
  const CKV_ScopedLock lock(profile_->mutex());
  if (!profile_->to_cmyk && !cmyk_transform_refused_) {
    CCodec_IccProfileSpec source, destination;
    CPDF_StreamAccessor data;
    if (!pdf::DescribeDefaultProfile(PDF_IccProfileKind::kCmyk, destination) ||
        !PDF_LoadIccProfile(stream_, data))
      return CmykTransform::kNoProfiles;
    PDF_FillIccProfileSpec(source, /*swapped=*/false, Kind(), data.span());
    profile_->to_cmyk = pdf::IccTransform::Between(source, destination);
    cmyk_transform_refused_ = !profile_->to_cmyk;
  }
  return profile_->to_cmyk ? CmykTransform::kReady : CmykTransform::kRefused;
}

bool CPDF_ICCBasedCS::ToCmyk(float* values, float& c, float& m, float& y, float& k,
                             PDF_RenderIntent intent, bool convert_gray_alternate) {
  // The components are CMYK as they stand and need no transform.
  if (profile_->is_swop) {
    pdf::UnpackCmyk(values, c, m, y, k);
    return true;
  }
  if (!pdf::IccModule())
    return alternate_ && alternate_->ToCmykWithFallback(values, c, m, y, k, intent);

  const CmykTransform transform = PrepareCmykTransform();
  // Missing profiles fail the call, even if there is an alternate; only a refused transform goes
  // on to the fallbacks below.
  if (transform == CmykTransform::kNoProfiles) return false;
  if (transform == CmykTransform::kReady) {
    const CKV_ScopedLock lock(mutex());
    profile_->to_cmyk.TranslateToCmyk(values, c, m, y, k);
    return true;
  }
  if (alternate_)
    return alternate_->ToCmykWithFallback(values, c, m, y, k, intent, convert_gray_alternate);

  // Reached only without an alternate, so the components are treated as those of the device space
  // of the same kind.
  switch (Kind()) {
    case PDF_IccProfileKind::kGray:
      c = m = y = 0;
      k = 1 - values[0];
      break;
    case PDF_IccProfileKind::kRgb:
      PDF_RGBToCMYK(values[0], values[1], values[2], c, m, y, k);
      break;
    case PDF_IccProfileKind::kCmyk: pdf::UnpackCmyk(values, c, m, y, k); break;
  }
  return true;
}

void CPDF_ICCBasedCS::RowToCmyk(uint8_t* dest, const uint8_t* src, int32_t pixels,
                                int32_t image_width, int32_t image_height, bool source_is_bgr,
                                PDF_RenderIntent intent, bool unmanaged) {
  if (profile_->is_swop) {
    KV_MemCopy(dest, src, pdf::RowLength(pixels) * 4);
  } else if (AlternateReadsRows() && PrepareCmykTransform() != CmykTransform::kReady) {
    alternate_->RowToCmyk(dest, src, pixels, image_width, image_height, source_is_bgr, intent,
                          unmanaged);
  } else {
    CPDF_ColorSpace::RowToCmyk(dest, src, pixels, image_width, image_height, source_is_bgr, intent,
                               unmanaged);
  }
}
