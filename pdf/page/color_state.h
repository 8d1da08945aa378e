// The two current colours of a graphics state.
#pragma once

#include <cstdint>
#include <span>

#include "core/containers/ptr_map.h"
#include "core/memory/memory.h"
#include "pdf/colorspace/color_value.h"
#include "pdf/page/count_ref.h"

// A colour, and what it is in RGB.
struct PDF_Paint {
  static constexpr uint32_t kNoRgb = 0xFFFFFFFF;
  static constexpr uint32_t kColoredTilingRgb = 0xBFBFBF;

  bool operator==(const PDF_Paint& other) const;

  CPDF_ColorValue color;
  uint32_t rgb = 0;  // red in the low byte
};

struct CPDF_ColorStateData : CKV_Object {
  bool operator==(const CPDF_ColorStateData& other) const {
    return fill == other.fill && stroke == other.stroke;
  }
  bool IsWholeCopyOf(const CPDF_ColorStateData& other) const {
    return fill.color.HasValue() == other.fill.color.HasValue() &&
           stroke.color.HasValue() == other.stroke.color.HasValue();
  }

  PDF_Paint fill;
  PDF_Paint stroke;
};

// The initial colour of each space of more components than a pattern colour holds, made when the
// space is first selected and shared by every later selection: a content that selects such spaces
// in turn holds and converts each colour once.
class PDF_InitialColors {
 public:
  static bool Covers(const CPDF_ColorSpace* space) {
    return space && space->component_count() > kMaxPatternComponents;
  }

  // Takes over the caller's use of a space that it covers. Null when memory runs out.
  const PDF_Paint* Find(CPDF_ColorSpace* space);

 private:
  CKV_MapPtrTemplate<const CPDF_ColorSpace*, PDF_Paint> paints_;
};

// The setters take over the caller's use of a space or a pattern, and change nothing when memory
// runs out.
class CPDF_ColorStateRef : public CKV_CountRef<CPDF_ColorStateData> {
 public:
  using Side = PDF_Paint CPDF_ColorStateData::*;
  static constexpr Side kFill = &CPDF_ColorStateData::fill;
  static constexpr Side kStroke = &CPDF_ColorStateData::stroke;

  // A null space keeps the current one, or is DeviceGray. Too few values are ignored.
  void SetColor(Side side, CPDF_ColorSpace* space, std::span<const float> values);
  void SetPattern(Side side, CPDF_Pattern* pattern, std::span<const float> values);

  // SetColor for a space other than Pattern with a value for every component, as the device colour
  // operators give: the colour then owes nothing to the one before, so a shared record is copied
  // without the side that is set. Other arguments go to SetColor.
  void SetFullColor(Side side, CPDF_ColorSpace* space, std::span<const float> values);

  // Selects the space with its initial colour, shared from `initial` where it covers the space.
  void SetColorSpace(Side side, CPDF_ColorSpace* space, PDF_InitialColors* initial = nullptr);

  void SetFillColor(CPDF_ColorSpace* space, std::span<const float> values) {
    SetColor(kFill, space, values);
  }
  void SetStrokeColor(CPDF_ColorSpace* space, std::span<const float> values) {
    SetColor(kStroke, space, values);
  }
  void SetFillPattern(CPDF_Pattern* pattern, std::span<const float> values) {
    SetPattern(kFill, pattern, values);
  }
  void SetStrokePattern(CPDF_Pattern* pattern, std::span<const float> values) {
    SetPattern(kStroke, pattern, values);
  }

 private:
  void Store(Side side, CPDF_ColorValue color);
};
