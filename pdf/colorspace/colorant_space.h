// What Separation and DeviceN share: named colorants, whose tints a function turns into the colours
// of an alternate space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "pdf/colorspace/color_space.h"
#include "pdf/function/function.h"

// Remembers the transformed colours of recent tints, so that an image transforms each colour that
// it repeats, row after row, once. A colour takes the place of the oldest in its set.
class PDF_TintCache {
 public:
  static constexpr size_t kSets = 256;
  static constexpr size_t kWays = 4;

  // The colour remembered for the tints, or null.
  const float* Find(std::span<const float> tints) const;
  // Room for the colour of the tints, which are remembered; null when memory runs out.
  float* Insert(std::span<const float> tints, size_t colour_size);

 private:
  size_t SetOf(std::span<const float> tints) const;
  float* Entry(size_t slot) { return entries_.data() + slot * (tint_count_ + colour_size_); }
  const float* Entry(size_t slot) const {
    return entries_.data() + slot * (tint_count_ + colour_size_);
  }

  size_t tint_count_ = 0;
  size_t colour_size_ = 0;
  HeapArray<float> entries_;   // each slot's tints, then its colour
  HeapArray<uint8_t> filled_;  // the slots of each set in use
  HeapArray<uint8_t> oldest_;  // of each full set
};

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
  PDF_TintCache transformed_;
};
