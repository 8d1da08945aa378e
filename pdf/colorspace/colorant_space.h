// What Separation and DeviceN share: named colorants, whose tints a function turns into the colours
// of an alternate space.
#pragma once

#include <memory>
#include <span>

#include "pdf/colorspace/color_space.h"
#include "pdf/function/function.h"

class CPDF_ColorantCS : public CPDF_ColorSpace {
 public:
  void GetComponentRange(size_t index, float& default_value, float& min, float& max) const override;
  CPDF_ColorSpace* GetUnderlyingSpace() const override { return alternate_.get(); }
  const CKV_ByteStringArray* GetColorantNames() const override { return &names_; }
  bool HasSpotColorants() const override { return true; }

 protected:
  using CPDF_ColorSpace::CPDF_ColorSpace;

  // Loads the alternate space and the function from the third and fourth element. Either may stay
  // null, as a function with too few outputs does.
  void LoadTintTransform(CPDF_Document* document, const CPDF_Array& array);
  bool has_function() const { return function_ != nullptr; }

  // The components of the alternate space, or null. Without a function, each is the first tint.
  // They last until the next call, so the caller holds the space's lock.
  float* TransformTints(std::span<float> tints);

  CKV_ByteStringArray names_;
  PDF_OwnedColorSpace alternate_;

 private:
  PDF_SharedFunction function_;
  HeapArray<float> results_;
};
