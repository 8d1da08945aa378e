// The DeviceN colour space (ISO 32000-1, 8.6.6.5).
#pragma once

#include <array>
#include <optional>

#include "core/containers/byte_string_map.h"
#include "pdf/colorspace/colorant_space.h"

// An NChannel space that describes only process colorants converts through its process space, and
// leaves any other colorant out. All others convert through their tint transform.
class CPDF_DeviceNCS final : public CPDF_ColorantCS {
 public:
  CPDF_DeviceNCS() : CPDF_ColorantCS(PDF_ColorSpaceFamily::kDeviceN, 0) {}

  bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) override;
  bool ToCmyk(float* values, float& c, float& m, float& y, float& k, PDF_RenderIntent intent,
              bool convert_gray_alternate) override;
  CPDF_ColorSpace* GetColorantSpace(const CKV_ByteString& name) override;
  void EnableSimpleCmyk(bool enable) override;

 private:
  static constexpr size_t kMaxProcessComponents = 4;
  using ProcessColor = std::array<float, kMaxProcessComponents>;

  struct ConvertedColor {
    HeapArray<float> tints;  // empty for none
    float r = 0, g = 0, b = 0;
  };

  bool Load(CPDF_Document* document, const CPDF_Array& array) override;
  void LoadNChannelAttributes();
  ProcessColor ToProcessColor(const float* tints) const;

  // Null when the conversion fails. The caller holds the lock.
  const ConvertedColor* ConvertTints(std::span<float> tints, PDF_RenderIntent intent);

  const CPDF_Dictionary* attributes_ = nullptr;
  CPDF_ColorSpace* process_space_ = nullptr;  // a stock space
  std::array<std::optional<size_t>, kMaxProcessComponents> process_colorants_;
  CKV_MapByteStringTemplate<PDF_OwnedColorSpace> colorant_spaces_;
  std::array<ConvertedColor, 2> recent_;  // the latest first
};
