// The Indexed colour space (ISO 32000-1, 8.6.6.3).
#pragma once

#include <optional>

#include "pdf/colorspace/color_space.h"
#include "pdf/page_data_use.h"

// The table may be too short: the colours that it lacks fail to convert, and come out as zeros.
class CPDF_IndexedCS final : public CPDF_ColorSpace {
 public:
  CPDF_IndexedCS() : CPDF_ColorSpace(PDF_ColorSpaceFamily::kIndexed, 1) {}

  void GetComponentRange(size_t index, float& default_value, float& min, float& max) const override;
  bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) override;
  bool ToCmyk(float* values, float& c, float& m, float& y, float& k, PDF_RenderIntent intent,
              bool convert_gray_alternate) override;
  CPDF_ColorSpace* GetBaseSpace() const override { return base_.get(); }
  bool IndexToBaseValues(int32_t index, float* values) const override;
  bool IndexToBaseBytes(int32_t index, uint8_t* bytes) const override;

 private:
  struct BaseRange {
    float min;
    float extent;
  };

  bool Load(CPDF_Document* document, const CPDF_Array& array) override;
  bool LoadTable(const CPDF_Object* lookup);
  void DecodePixel(const uint8_t* pixel, float* values) const override { *values = *pixel; }
  std::optional<int32_t> ToIndex(float value) const;

  // Calls `use(float* base_values)`, unless there is no such entry.
  template <typename Use>
  bool WithEntry(int32_t index, Use use) const;

  PDF_ColorSpaceUse base_;
  HeapArray<BaseRange> base_ranges_;
  int32_t max_index_ = 0;
  HeapArray<uint8_t> table_;
};
