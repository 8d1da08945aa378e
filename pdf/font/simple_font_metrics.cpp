// CPDF_SimpleFont's widths and boxes, which are measured when they are first asked for.
#include <algorithm>

#include "graphics/graphics_module.h"
#include "pdf/font/faces.h"
#include "pdf/font/simple_font.h"

namespace {

uint8_t OneByteCode(uint32_t code) { return code <= 0xFF ? static_cast<uint8_t>(code) : 0; }

PDF_GlyphBox ToGlyphBox(const CKV_Rect& box) {
  return {SaturatingCast<int16_t>(box.left), SaturatingCast<int16_t>(box.top),
          SaturatingCast<int16_t>(box.right), SaturatingCast<int16_t>(box.bottom)};
}

}  // namespace

// Holds mutex_ throughout, as MeasureChar writes the tables without taking it. The width is a
// reference, so the second test sees what measuring has stored; one that is still unknown becomes
// 0 for good.
int32_t CPDF_SimpleFont::CharWidth(uint32_t code, int32_t /*level*/) {
  const CKV_ScopedLock lock(&mutex_);
  int16_t& width = widths_[OneByteCode(code)];
  if (width == kUnknownWidth) MeasureChar(OneByteCode(code));
  if (width == kUnknownWidth) width = 0;
  return width;
}

void CPDF_SimpleFont::CharBox(uint32_t code, CKV_Rect& box, int32_t /*level*/) {
  box = MeasuredBox(glyph_boxes_, code);
}

void CPDF_SimpleFont::CharExtentBox(uint32_t code, CKV_Rect& box) {
  box = MeasuredBox(extent_boxes_, code);
}

CKV_Rect CPDF_SimpleFont::MeasuredBox(const CodeTable<PDF_GlyphBox>& boxes, uint32_t code) {
  const CKV_ScopedLock lock(&mutex_);
  MeasureChar(OneByteCode(code));
  const PDF_GlyphBox& box = boxes[OneByteCode(code)];
  return {box.left, box.top, box.right, box.bottom};
}

void CPDF_SimpleFont::MeasureChar(uint8_t code) {
  const FT_Face face = font_.face();
  if (!face || measured_[code]) return;
  // Marked before the work, so a glyph whose metrics fail to load is not tried again and its boxes
  // stay at -1.
  measured_[code] = true;
  const uint16_t glyph = glyphs_[code];
  // Comes before the graphics lock is taken, since borrowing measures the space, which takes that
  // lock itself.
  if (glyph == kUnmappedGlyph) return BorrowSpaceMetrics(code);

  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  const int16_t width = widths_[code];
  const bool fit_design =
      width != kUnknownWidth && HasSubstituteFlag(CKV_SubstFont::kMultipleMaster);
  const pdf::ScopedDesign design(font_, glyph, fit_design ? width : 0);
  const std::optional<FT_Glyph_Metrics> metrics =
      LoadGlyphMetrics(glyph, kLoadUnscaled, fit_design);
  if (!metrics) return;

  const CKV_Rect box = pdf::GlyphBox(*metrics, face);
  const int32_t advance = PDF_ScaleFontUnits(metrics->horiAdvance, face);
  const CKV_Rect extent = {
      .top = std::max(box.top, PDF_ScaleFontUnits(face->ascender, face)),
      .right = std::max(advance, width == kUnknownWidth ? box.right : width),
      .bottom = std::min(box.bottom, PDF_ScaleFontUnits(face->descender, face)),
  };
  glyph_boxes_[code] = ToGlyphBox(ApplyWidthScale(box));
  extent_boxes_[code] = ToGlyphBox(ApplyWidthScale(extent));

  // With a Widths array, only a listed code that still has no width takes the glyph's advance:
  // from 32 to 126 with 90 widths and no MissingWidth, those are 122 to 126. Code 200 stays
  // unknown, and CharWidth gives 0 for it.
  const bool listed = code >= first_char_ && code <= last_char_;
  if (!has_widths_ || (listed && width == kUnknownWidth))
    FitWidthAndBox(code, ApplyWidthScale(advance));
}

void CPDF_SimpleFont::BorrowSpaceMetrics(uint8_t code) {
  // An unmapped code of an embedded font keeps its boxes at -1. The test for the space stops it
  // from borrowing from itself.
  if (IsEmbedded() || code == kSpaceCode) return;
  MeasureChar(kSpaceCode);
  glyph_boxes_[code] = glyph_boxes_[kSpaceCode];
  extent_boxes_[code] = extent_boxes_[kSpaceCode];
  if (!has_widths_) widths_[code] = widths_[kSpaceCode];
}

// A width that is still unknown becomes the advance; a known one stretches a substitute's glyph.
void CPDF_SimpleFont::FitWidthAndBox(uint8_t code, int32_t advance) {
  int16_t& width = widths_[code];
  if (width == kUnknownWidth) {
    width = SaturatingCast<int16_t>(advance);
  } else if (advance != 0 && !IsEmbedded()) {
    PDF_GlyphBox& box = glyph_boxes_[code];
    // With a width of 500 and an advance of 600, edges at 30 and 540 move to 25 and 450. An
    // advance of 0 is kept out above, as it is the divisor.
    box.left = SaturatingCast<int16_t>(box.left * width / advance);
    box.right = SaturatingCast<int16_t>(box.right * width / advance);
  }
}
