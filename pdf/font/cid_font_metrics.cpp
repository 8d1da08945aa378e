// CPDF_CIDFont's widths, vertical metrics and boxes.
#include "pdf/font/cid_font.h"

#include FT_GLYPH_H

#include <algorithm>

#include "graphics/graphics_module.h"
#include "pdf/cmap/range_search.h"
#include "pdf/font/faces.h"
#include "pdf/font/font_program.h"
#include "pdf/font/japan1_transforms.h"

namespace {

// The glyphs of a "tricky" face are put together by its hinting, so they are measured in pixels.
std::optional<CKV_Rect> MeasureHintedGlyph(FT_Face face, uint32_t glyph) {
  FT_Glyph copy = nullptr;
  if (KV_LoadGlyph(face, glyph, FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH) != 0 ||
      FT_Get_Glyph(face->glyph, &copy) != 0) {
    return std::nullopt;
  }
  // The box comes in whole pixels at the face's current size and is turned into thousandths of the
  // em: an edge at 30 pixels with 40 pixels to the em becomes 750. With a ppem of 0 the pixels are
  // kept, which also avoids a division by zero. The 64-bit product cannot overflow before it is
  // narrowed.
  FT_BBox pixels;
  FT_Glyph_Get_CBox(copy, FT_GLYPH_BBOX_PIXELS, &pixels);
  FT_Done_Glyph(copy);

  const FT_Size_Metrics& size = face->size->metrics;
  const auto scale = [&size](int64_t value, int64_t ppem) {
    return SaturatingCast<int32_t>(size.x_ppem != 0 && size.y_ppem != 0 ? value * 1000 / ppem
                                                                        : value);
  };
  // Hinting and rounding to pixels can push the box outward, so its top is held to the face's
  // ascender and its bottom to the descender.
  return CKV_Rect{
      scale(pixels.xMin, size.x_ppem),
      std::min(scale(pixels.yMax, size.y_ppem), PDF_ScaleFontUnits(face->ascender, face)),
      scale(pixels.xMax, size.x_ppem),
      std::max(scale(pixels.yMin, size.y_ppem), PDF_ScaleFontUnits(face->descender, face))};
}

CKV_Rect UnscaledBox(const FT_Glyph_Metrics& metrics, FT_Face face) {
  CKV_Rect box = pdf::GlyphBox(metrics, face);
  // The top is raised by a 64th of itself, so 704 becomes 715. The edges are then clamped to 16
  // bits, which keeps an outsized glyph from wrapping around.
  box.top = SaturatingAdd(box.top, box.top / 64);
  for (int32_t* edge : {&box.left, &box.top, &box.right, &box.bottom})
    *edge = SaturatingCast<int16_t>(*edge);
  return box;
}

std::optional<CKV_Rect> MeasureUnscaledGlyph(FT_Face face, uint32_t glyph) {
  if (KV_LoadGlyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return std::nullopt;
  return UnscaledBox(face->glyph->metrics, face);
}

CKV_Rect TransformBox(const CKV_Rect& box, const CKV_Matrix& matrix) {
  CKV_FloatRect rect(box);
  matrix.TransformRect(rect);
  CKV_Rect outer = rect.GetOuterRect();
  std::swap(outer.top, outer.bottom);  // that is a device rectangle, whose y grows downward
  return outer;
}

}  // namespace

int32_t CPDF_CIDFont::CharWidth(uint32_t code, int32_t /*level*/) {
  constexpr int32_t kHalfWidth = 500;
  // These fonts give every printable ASCII code 500 without looking at the widths. Control codes
  // and 0x7F get 0.
  if (half_width_ascii_ && code < 0x80) return code >= ' ' && code <= '~' ? kHalfWidth : 0;
  return WidthOfCID(CIDOfCharCode(code));
}

int32_t CPDF_CIDFont::WidthOfCID(uint16_t cid) const {
  const PDF_CIDWidths::Values* values = PDF_FindCIDWidths(widths_, cid);
  return values ? (*values)[0] : default_width_;
}

// An entry in the vertical widths holds the origin in its second and third values. Without one the
// origin lies over the middle of the glyph, so a width of 1000 gives a vx of 500, at the font's
// default height.
void CPDF_CIDFont::VerticalOrigin(uint16_t cid, int16_t& vx, int16_t& vy) const {
  if (const PDF_CIDWidths::Values* values = PDF_FindCIDWidths(vertical_widths_, cid)) {
    vx = static_cast<int16_t>((*values)[1]);
    vy = static_cast<int16_t>((*values)[2]);
  } else {
    vx = static_cast<int16_t>(WidthOfCID(cid)) / 2;
    vy = default_vertical_origin_;
  }
}

int16_t CPDF_CIDFont::VerticalAdvance(uint16_t cid) const {
  const PDF_CIDWidths::Values* values = PDF_FindCIDWidths(vertical_widths_, cid);
  return values ? static_cast<int16_t>((*values)[0]) : default_vertical_advance_;
}

const PDF_CIDTransform* CPDF_CIDFont::FindJapan1VerticalTransform(uint16_t cid) const {
  // The transforms suit the glyphs of a Japanese substitute; an embedded program brings its own
  // shapes.
  if (collection_ != PDF_CharacterCollection::kJapan1 || IsEmbedded()) return nullptr;
  return pdf::FindRange<PDF_CIDTransform>(
      PDF_Japan1VerticalTransforms, cid,
      [](const PDF_CIDTransform& row, uint32_t key) { return uint32_t{row.cid} <=> key; });
}

void CPDF_CIDFont::CharBox(uint32_t code, CKV_Rect& box, int32_t /*level*/) {
  box = CachedCharBoxes(code).glyph;
}

void CPDF_CIDFont::CharExtentBox(uint32_t code, CKV_Rect& box) {
  box = CachedCharBoxes(code).extent;
}

// Without memory for the cache, the boxes are measured again.
CPDF_CIDFont::Boxes CPDF_CIDFont::CachedCharBoxes(uint32_t code) {
  // The lock is held from the search to the copy, because the cached entry belongs to boxes_ and
  // another thread could change it.
  const CKV_ScopedLock lock(&mutex_);
  if (const Boxes* cached = boxes_.Find(code)) return *cached;
  const Boxes boxes = ComputeCharBoxes(code);
  boxes_.SetAt(code, boxes);
  return boxes;
}

CPDF_CIDFont::Boxes CPDF_CIDFont::ComputeCharBoxes(uint32_t code) {
  bool vertical_substitute = false, from_fallback = false;
  const int32_t glyph = GlyphOfCharCode(code, &vertical_substitute, &from_fallback);
  Boxes boxes = font_.face() ? MeasureGlyph(code, glyph, from_fallback) : Boxes();

  const PDF_CIDTransform* transform = FindJapan1VerticalTransform(CIDOfCharCode(code));
  for (CKV_Rect* box : {&boxes.glyph, &boxes.extent}) {
    // The transform imitates a vertical form with an upright glyph of the font's own face. A glyph
    // from the GSUB table is vertical already, and one from the fallback face is not what the
    // transforms were made for. The transform comes before the width scale, which applies to every
    // glyph.
    if (transform && !from_fallback && !vertical_substitute)
      *box = TransformBox(*box, transform->GetMatrix());
    *box = ApplyWidthScale(*box);
  }
  return boxes;
}

CPDF_CIDFont::Boxes CPDF_CIDFont::MeasureGlyph(uint32_t code, int32_t glyph, bool from_fallback) {
  // The design and the loaded glyph are state of the face, so the graphics lock covers both the
  // setting and the measuring. FontObject takes mutex_ inside it, which keeps to the lock order
  // only because CachedCharBoxes already holds mutex_.
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  CKV_Font& font = from_fallback ? *FontObject(glyph) : font_;
  // The mark for the fallback face is no part of the index that the face knows.
  const uint32_t index = glyph & ~kFallbackGlyphBit;
  const int32_t width = CharWidth(code);
  // Only a fallback glyph is fitted to the code's width; 0 asks for no fitting.
  const pdf::ScopedDesign design(font, index, from_fallback ? width : 0);

  const std::optional<CKV_Rect> box =
      from_fallback ? MeasureUnscaledGlyph(font.face(), index) : OutlineBox(index);
  if (!box) return {};
  // The extent box runs from 0 to the advance width and covers at least the ascent and descent.
  // With an ascent of 880 and a descent of -120, a glyph from -200 to 700 gives an extent from
  // -200 to 880.
  return {*box,
          {.top = std::max<int32_t>(static_cast<int16_t>(ascent_), box->top),
           .right = width,
           .bottom = std::min<int32_t>(static_cast<int16_t>(descent_), box->bottom)}};
}

// A glyph that the fallback face lends is fitted to the width of its code, so only the glyphs of
// the font's own face can be shared by codes.
std::optional<CKV_Rect> CPDF_CIDFont::OutlineBox(uint32_t glyph) {
  // The cache also holds empty results, so a glyph that could not be measured is not loaded again
  // for every code that uses it.
  if (const std::optional<CKV_Rect>* cached = outline_boxes_.Find(glyph)) return *cached;
  const FT_Face face = font_.face();
  PDF_SharedFace* shared = shared_face();
  std::optional<CKV_Rect> box;
  // A shared face may refuse to hint a glyph, and then even a tricky face is measured by its
  // unscaled metrics. Where it agrees, it is handed the function to measure with.
  if (FT_IS_TRICKY(face) && (!shared || shared->MayHint(glyph))) {
    box = shared ? shared->HintedBox(glyph, MeasureHintedGlyph) : MeasureHintedGlyph(face, glyph);
  } else if (const auto metrics = LoadGlyphMetrics(glyph, FT_LOAD_NO_SCALE)) {
    box = UnscaledBox(*metrics, face);
  }
  outline_boxes_.SetAt(glyph, box);
  return box;
}
