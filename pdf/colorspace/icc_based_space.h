// The ICCBased colour space (ISO 32000-1, 8.6.5.5).
#pragma once

#include <array>

#include "pdf/colorspace/color_space.h"
#include "pdf/colorspace/icc_profile_record.h"
#include "pdf/function/function.h"

// It has an alternate space exactly when its profile has no transform to RGB.
class CPDF_ICCBasedCS final : public CPDF_ColorSpace {
 public:
  CPDF_ICCBasedCS() : CPDF_ColorSpace(PDF_ColorSpaceFamily::kIccBased, 0) {}
  ~CPDF_ICCBasedCS() override;

  void GetComponentRange(size_t index, float& default_value, float& min, float& max) const override;
  bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) override;
  bool ToCmyk(float* values, float& c, float& m, float& y, float& k, PDF_RenderIntent intent,
              bool convert_gray_alternate) override;

  // A large gray or RGB image is looked up in a lattice of 52 levels for each component.
  void RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t image_width,
                int32_t image_height, PDF_RenderIntent intent, bool unmanaged) override;
  void RowToCmyk(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t image_width,
                 int32_t image_height, bool source_is_bgr, PDF_RenderIntent intent,
                 bool unmanaged) override;
  CPDF_ColorSpace* GetUnderlyingSpace() const override { return alternate_.get(); }

 private:
  static constexpr size_t kMaxComponents = 4;

  enum class CmykTransform { kReady, kRefused, kNoProfiles };

  bool Load(CPDF_Document* document, const CPDF_Array& array) override;
  void LoadAlternate(CPDF_Document* document, const CPDF_Object* object);
  bool AlternateReadsRows() const;
  PDF_IccProfileKind Kind() const;
  CmykTransform PrepareCmykTransform();
  bool PrepareLattice(int64_t image_pixels);
  void LookUpRow(uint8_t* dest, const uint8_t* src, int32_t pixels) const;

  const CPDF_Stream* stream_ = nullptr;
  PDF_IccProfileRecord* profile_ = nullptr;  // one use in the page data
  std::array<PDF_Interval, kMaxComponents> ranges_;
  PDF_OwnedColorSpace alternate_;
  HeapArray<uint8_t> lattice_;  // B, G, R of each point
  bool cmyk_transform_refused_ = false;
};
