// The text parameters of a graphics state (ISO 32000-1, 9.3).
#pragma once

#include <cstdint>

#include "core/geometry/matrix.h"
#include "core/memory/memory.h"
#include "pdf/page/count_ref.h"
#include "pdf/page_data_use.h"

enum class PDF_TextRenderMode : int32_t {
  kFill,
  kStroke,
  kFillStroke,
  kInvisible,
  kFillClip,
  kStrokeClip,
  kFillStrokeClip,
  kClip,
};

constexpr bool PDF_IsClipping(PDF_TextRenderMode mode) {
  return mode >= PDF_TextRenderMode::kFillClip;
}

constexpr PDF_TextRenderMode PDF_WithoutClipping(PDF_TextRenderMode mode) {
  constexpr auto kFirstClipping = static_cast<int32_t>(PDF_TextRenderMode::kFillClip);
  return static_cast<PDF_TextRenderMode>(static_cast<int32_t>(mode) % kFirstClipping);
}

constexpr bool PDF_IsStroking(PDF_TextRenderMode mode) {
  const PDF_TextRenderMode paint = PDF_WithoutClipping(mode);
  return paint == PDF_TextRenderMode::kStroke || paint == PDF_TextRenderMode::kFillStroke;
}

// A matrix without its translation.
struct PDF_LinearMatrix {
  static constexpr PDF_LinearMatrix Of(const CKV_Matrix& m) { return {m.a, m.b, m.c, m.d}; }
  bool operator==(const PDF_LinearMatrix&) const = default;

  float a = 1;
  float b = 0;
  float c = 0;
  float d = 1;
};

struct CPDF_TextStateData : CKV_Object {
  bool operator==(const CPDF_TextStateData& other) const {
    return font.get() == other.font.get() && font_size == other.font_size &&
           char_space == other.char_space && word_space == other.word_space &&
           horizontal_scale == other.horizontal_scale && render_mode == other.render_mode &&
           matrix == other.matrix && ctm == other.ctm;
  }

  PDF_FontUse font;
  float font_size = 1;
  float char_space = 0;
  float word_space = 0;
  float horizontal_scale = 1;
  PDF_TextRenderMode render_mode = PDF_TextRenderMode::kFill;
  PDF_LinearMatrix matrix;  // from text space to page space, with the horizontal scale
  PDF_LinearMatrix ctm;     // recorded for stroked text only
};

class CPDF_TextStateRef : public CKV_CountRef<CPDF_TextStateData> {
 public:
  // Null without a record, too.
  CPDF_Font* GetFont() const { return *this ? get()->font.get() : nullptr; }

  // Takes over the caller's use of the font.
  void SetFont(CPDF_Font* font);
};
