/*
 * Cuts the strings of a text-showing operator into char codes, measures them with a pen, and keeps
 * the resulting positions, advance and box. SetSegments must come first: it stores the codes and
 * leaves each kerning in the position slot of the separator that follows its string.
 * CalcPositionData then fills the slots of the real chars and only reads those of separators, so
 * it can run again, as it does after Transform. Slot i - 1 belongs to code i, because the first
 * char has no slot.
 */
#include "pdf/page/text_object.h"

#include <algorithm>
#include <utility>

#include "pdf/font/cid_font.h"
#include "pdf/font/font.h"

namespace {

constexpr float kGlyphUnits = 1000;
constexpr uint32_t kSpace = 0x20;

struct Range {
  static constexpr float kFar = 10000;

  void Include(float value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }

  // The range starts inverted, so that the first value within ±10000 sets both ends.
  float low = kFar;
  float high = -kFar;
};

// Moves a pen along a line of glyphs, in either writing mode, and takes their extent.
class LineMeasure {
 public:
  // A null vertical_font_ stands for horizontal writing and decides every later choice of axis.
  // The font and state are held by reference and must outlive the measure.
  LineMeasure(CPDF_Font& font, const CPDF_TextStateData& state, int32_t level)
      : font_(font),
        vertical_font_(font.IsVerticalWriting() ? PDF_AsCIDFont(&font) : nullptr),
        state_(state),
        level_(level) {}

  float pen() const { return pen_; }
  // A positive adjustment moves the pen back: 120 at font size 12 takes off 120 * 12 / 1000 =
  // 1.44.
  void Kern(float adjustment) { pen_ -= Scaled(adjustment); }

  void Place(uint32_t code) {
    // The box is taken before the pen moves, since it lies relative to the glyph's own start.
    Enclose(code);
    const int32_t advance =
        vertical_font_ ? vertical_font_->VerticalAdvance(vertical_font_->CIDOfCharCode(code))
                       : font_.CharWidth(code, level_);
    pen_ += Scaled(static_cast<float>(advance));
    // Word space goes only to a one-byte code 32, so a two-byte 0x0020 gets none. A space 250 wide
    // at size 12, with word space 2 and char space 1, moves the pen 3 + 2 + 1 = 6.
    if (code == kSpace && font_.CharCodeSize(code) == 1) pen_ += state_.word_space;
    pen_ += state_.char_space;
  }

  // Takes in the glyph's box where the pen stands.
  void Enclose(uint32_t code) {
    CKV_Rect box;
    font_.CharBox(code, box, level_);
    if (!vertical_font_) return Include(box.left, box.right, box.bottom, box.top);
    int16_t vx = 0, vy = 0;
    vertical_font_->VerticalOrigin(vertical_font_->CIDOfCharCode(code), vx, vy);
    // Subtracting the vertical origin makes the box relative to the point that the pen follows.
    // Here y runs along the line and x across it. The edges are widened first so that the
    // subtraction cannot overflow 32 bits.
    Include(int64_t{box.bottom} - vy, int64_t{box.top} - vy, int64_t{box.left} - vx,
            int64_t{box.right} - vx);
  }

  PDF_Point Advance(float horizontal_scale) const {
    // The pen leaves out the horizontal scale, which applies to horizontal writing only.
    return vertical_font_ ? PDF_Point{0, pen_} : PDF_Point{pen_ * horizontal_scale, 0};
  }

  // In text space.
  CKV_FloatRect Box() const {
    // Only the extent across the line still needs scaling; the other was scaled when the pen was
    // added.
    const float low = Scaled(across_.low), high = Scaled(across_.high);
    if (vertical_font_) return {low, high, along_.low, along_.high};
    return {along_.low, along_.high, low, high};
  }

 private:
  float Scaled(float glyph_units) const { return glyph_units * state_.font_size / kGlyphUnits; }

  void Include(int64_t start, int64_t end, int64_t side, int64_t other_side) {
    along_.Include(Scaled(static_cast<float>(start)) + pen_);
    along_.Include(Scaled(static_cast<float>(end)) + pen_);
    across_.Include(static_cast<float>(side));
    across_.Include(static_cast<float>(other_side));
  }

  CPDF_Font& font_;
  const CPDF_CIDFont* const vertical_font_;
  const CPDF_TextStateData& state_;
  const int32_t level_;
  float pen_ = 0;
  Range along_;   // in text space
  Range across_;  // in glyph units
};

// Most fonts answer code 0 for a character that they lack.
bool IsSpaceCode(CPDF_Font& font, uint32_t code) {
  // A separator is a marker and not a code of the font, so the font is not asked about it.
  if (code == CPDF_TextObject::kSeparator) return false;
  if (code == 0 && font.type() != PDF_FontType::kType3) return false;
  return code == font.SpaceCode();
}

}  // namespace

CKV_Matrix CPDF_TextObject::GetTextMatrix() const {
  const PDF_LinearMatrix m = text_state ? text_state->matrix : PDF_LinearMatrix();
  return {m.a, m.b, m.c, m.d, position.x, position.y};
}

bool CPDF_TextObject::Allocate(size_t count) {
  HeapArray<uint32_t> codes;
  HeapArray<float> positions;
  // Both arrays are made in locals and moved in together, so a failure leaves the old ones whole.
  // For 0 or 1 codes they stay empty, and char_codes() falls back to single_code_.
  if (count > 1 && (!codes.Allocate(count) || !positions.Allocate(count - 1))) return false;
  codes_ = std::move(codes);
  positions_ = std::move(positions);
  single_code_ = 0;
  count_ = count;
  return true;
}

bool CPDF_TextObject::SetSegments(std::span<const CKV_ByteString> strings,
                                  std::span<const float> kernings) {
  const CPDF_Font* font = text_state.GetFont();
  if (!font) return false;
  // One separator goes between neighbours: "AB" and "C" in a one-byte font need 1 + 2 + 1 = 4
  // places. The test for empty keeps 0 - 1 from wrapping.
  size_t total = strings.empty() ? 0 : strings.size() - 1;
  for (const CKV_ByteString& string : strings) total += font->CountCharCodes(string.span());
  if (!Allocate(total)) return false;

  // Taken after Allocate, which replaces the storage that the span points to.
  const std::span<uint32_t> codes = char_codes();
  size_t stored = 0;
  for (size_t i = 0; i < strings.size(); ++i) {
    const std::span<const uint8_t> bytes = strings[i].span();
    for (size_t at = 0; at < bytes.size() && stored < total;)
      codes[stored++] = font->NextCharCode(bytes, at);
    // Stopping at `total` keeps the separator and its slot inside the arrays, should the font cut
    // more codes than it counted.
    if (i + 1 == strings.size() || stored == total) break;
    if (stored > 0 && i < kernings.size()) positions_[stored - 1] = kernings[i];
    codes[stored++] = kSeparator;
  }
  // If it cut fewer, the count shrinks while the arrays keep their size.
  count_ = stored;
  return true;
}

void CPDF_TextObject::CalcPositionData(float horizontal_scale, int32_t level) {
  CPDF_Font* font = text_state.GetFont();
  if (!font) return;
  LineMeasure line(*font, *text_state, level);
  const std::span<const uint32_t> codes = char_codes();
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i > 0 && codes[i] == kSeparator) {
      line.Kern(positions_[i - 1]);
      continue;
    }
    if (i > 0) positions_[i - 1] = line.pen();
    line.Place(codes[i]);
  }
  // A space has next to no box, so a trailing one is measured at its far end too.
  if (!codes.empty() && IsSpaceCode(*font, codes.back())) line.Enclose(codes.back());

  advance_ = line.Advance(horizontal_scale);
  box = line.Box();
  GetTextMatrix().TransformRect(box);
  if (graph_state && PDF_IsStroking(text_state->render_mode))
    box.Inflate(graph_state->line_width / 2);
}

void CPDF_TextObject::Transform(const CKV_Matrix& matrix) {
  CPDF_TextStateData* state = text_state.GetModify();
  if (!state) return;
  // Read before the state changes, since GetTextMatrix uses that same matrix. The box depends on
  // both parts stored below, so it is computed last.
  CKV_Matrix moved = GetTextMatrix();
  moved.Concat(matrix);
  state->matrix = PDF_LinearMatrix::Of(moved);
  position = {moved.e, moved.f};
  CalcPositionData(state->horizontal_scale, /*level=*/0);
}

bool CPDF_TextObject::CopyData(const CPDF_GraphicsObject& source, bool /*with_marks*/) {
  const auto& other = static_cast<const CPDF_TextObject&>(source);
  if (!Allocate(other.count_)) return false;
  std::ranges::copy(other.char_codes(), char_codes().begin());
  // Bounded by this object's slots, because the source's array may be longer than its count needs.
  std::copy_n(other.positions_.begin(), positions_.size(), positions_.begin());
  position = other.position;
  text_block = other.text_block;
  advance_ = other.advance_;
  return true;
}
