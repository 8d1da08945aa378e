/*
 * Loads Type 3 fonts, whose glyphs are content streams, and parses each procedure when its glyph
 * is first needed. LoadFont reads the matrix, box, widths and encoding; LoadGlyph finds a code's
 * procedure, parses it into a slot and hands out the glyph, which CharWidth and CharBox measure.
 * Parsing can come back to the same font, so nesting levels and the loading flag of a slot bound
 * the recursion. The page's resources, the running forms and the slots are shared state, and a
 * page's allowance can refuse a parse.
 */
#include "pdf/font/type3_font.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "pdf/font/glyph_names.h"
#include "pdf/objects/objects.h"
#include "pdf/page/form_content.h"
#include "pdf/page/form_recursion_set.h"

namespace {

constexpr float kThousand = 1000;

// The box of d1 or, when that is empty, of what the procedure draws; in glyph space.
CKV_FloatRect GlyphSpaceBox(const CPDF_Type3Glyph& glyph) {
  const CKV_Rect& box = glyph.box;
  if (box.right <= box.left || box.top <= box.bottom) return glyph.form->CalcBoundingBox();
  const auto unscale = [](int32_t edge) { return static_cast<float>(edge) / kThousand; };
  return {unscale(box.left), unscale(box.right), unscale(box.bottom), unscale(box.top)};
}

void ToTextSpace(CPDF_Type3Glyph& glyph, const CKV_Matrix& font_matrix) {
  // A width of 750 arrives as 750000; with a matrix scale of 0.001 it becomes 750 thousandths of
  // text space.
  glyph.width =
      SaturatingCast<int32_t>(static_cast<float>(glyph.width) * font_matrix.GetXUnit() + 0.5f);
  // The box is still in the parser's units here, so it must be read before glyph.box is
  // overwritten. An edge of 750000 becomes 750, then 0.75 after the matrix, and is stored as 750.
  CKV_FloatRect box = GlyphSpaceBox(glyph);
  font_matrix.TransformRect(box);
  glyph.box = {KV_RoundToInt(box.left * kThousand), KV_RoundToInt(box.top * kThousand),
               KV_RoundToInt(box.right * kThousand), KV_RoundToInt(box.bottom * kThousand)};
}

}  // namespace

CPDF_Type3Glyph::CPDF_Type3Glyph() = default;

CPDF_Type3Glyph::~CPDF_Type3Glyph() = default;

bool CPDF_Type3Font::LoadFont() {
  const CPDF_Dictionary& font = *dictionary();
  font_resources_ = font.GetDict("Resources");
  char_procs_ = font.GetDict("CharProcs");
  // The matrix has to be read before the box and the widths, which are scaled by it.
  font_matrix_ = font.GetMatrix("FontMatrix");
  if (const CPDF_Array* box = font.GetArray("FontBBox")) LoadFontBox(*box);
  if (const CPDF_Array* widths = font.GetArray("Widths")) LoadScaledWidths(*widths);
  if (const CPDF_Object* encoding = font.GetElementValue("Encoding"))
    LoadEncoding(encoding, /*embedded=*/false, /*sfnt=*/false);
  // The names in differences_ come from LoadEncoding, so this has to follow it.
  if (!differences_.empty()) LoadUnicodes();
  return true;
}

void CPDF_Type3Font::LoadFontBox(const CPDF_Array& box) {
  const auto edges = [&box](size_t first, float scale) -> std::pair<int32_t, int32_t> {
    // Ordering the pair keeps left below right and bottom below top under a mirroring matrix.
    // Edges -200 and 800 with a scale of -0.001 give 200 and -800, stored as -800 and 200.
    return std::minmax({SaturatingCast<int32_t>(box.GetNumberAt(first) * scale * kThousand),
                        SaturatingCast<int32_t>(box.GetNumberAt(first + 2) * scale * kThousand)});
  };
  std::tie(font_box_.left, font_box_.right) = edges(0, font_matrix_.a);
  std::tie(font_box_.bottom, font_box_.top) = edges(1, font_matrix_.d);
}

void CPDF_Type3Font::LoadScaledWidths(const CPDF_Array& widths) {
  const int32_t first = dictionary()->GetInteger("FirstChar");
  if (first < 0) return;
  // With FirstChar 65, entry 2 belongs to code 67, and entries that would pass code 255 are
  // ignored. A width of 500 under a scale of 0.001 is stored as 500.
  for (size_t i = 0; i < widths.size() && first + i < kSimpleCodeCount; ++i)
    scaled_widths_[first + i] = KV_RoundToInt(widths.GetNumberAt(i) * font_matrix_.a * kThousand);
}

void CPDF_Type3Font::LoadUnicodes() {
  for (uint32_t code = 0; code < kSimpleCodeCount; ++code) {
    const auto unicode = static_cast<char16_t>(PDF_GlyphNameToUnicodeRaw(differences_[code]));
    // A name with no known character leaves the code itself as the text.
    unicodes_[code] = unicode != 0 ? unicode : static_cast<char16_t>(code);
  }
}

void CPDF_Type3Font::SetPageResources(CPDF_Dictionary* resources) {
  const CKV_ScopedLock lock(&mutex_);
  page_resources_ = resources;
}

void CPDF_Type3Font::CheckMetrics(int32_t level) {
  const CKV_ScopedLock lock(&mutex_);
  // The first selection decides the level; later ones do not change it.
  if (!metrics_level_) metrics_level_ = level;
}

// A font without FontBBox would otherwise parse every procedure at each selection, however few of
// its glyphs the content shows.
void CPDF_Type3Font::CompleteMetrics() {
  const CKV_ScopedLock lock(&mutex_);
  // The level is tested first, so a call before any selection does not use up the single run. The
  // flag is set before the check starts, so a call made during it returns at once.
  if (!metrics_level_ || std::exchange(metrics_complete_, true)) return;
  CheckFontMetrics(*metrics_level_);
}

CPDF_Type3Glyph* CPDF_Type3Font::LoadGlyph(uint32_t code, int32_t level) {
  if (level >= kMaxLevel || code >= kSimpleCodeCount) return nullptr;
  const CKV_ScopedLock lock(&mutex_);
  const CPDF_Stream* procedure = ProcedureOf(code);
  // Slots keep their place while others are added.
  Slot* slot = procedure ? slots_.FindOrInsert(procedure) : nullptr;
  // A slot that is loading means the procedure, directly or through others, shows its own glyph;
  // null ends that loop.
  if (!slot || slot->loading) return nullptr;

  if (!slot->parsed) {
    if (!MayParse()) return nullptr;
    // Marked even if the parse gives no glyph, so that a failing procedure is not run at every
    // use.
    slot->parsed = true;
    slot->glyph = ParseGlyph(*slot, *procedure, level);
    // What a page cut short stands for no glyph, and another page may parse it whole.
    if (running_forms_ && running_forms_->readings().IsSpent()) {
      slot->parsed = false;
      slot->glyph.reset();
    }
  } else if (slot->glyph && slot->glyph->missing_resource && level + 1 < kMaxLevel &&
             MayParseAgain(*slot) && MayParse()) {
    // MayParse comes last in the condition because it spends from the page's allowance, which must
    // not happen when another test already rules the parse out.
    ++slot->parses_again;
    if (auto again = ParseGlyph(*slot, *procedure, level + 1)) {
      again->missing_resource = false;
      // The former glyph is destroyed here, so a pointer from an earlier call must not be kept
      // across this one.
      slot->glyph = std::move(again);
    }
  }
  return slot->glyph.get();
}

const CPDF_Stream* CPDF_Type3Font::ProcedureOf(uint32_t code) {
  std::optional<const CPDF_Stream*>& procedure = procedures_[code];
  // An empty optional means not looked up yet, while one that holds null means there is no
  // procedure, so a failed search is not repeated.
  if (!procedure) {
    const char* name = NameOf(code);
    procedure = name && char_procs_ ? char_procs_->GetStream(name) : nullptr;
  }
  return *procedure;
}

CPDF_Dictionary* CPDF_Type3Font::GlyphResources() const {
  return font_resources_ ? font_resources_ : page_resources_;
}

// A procedure run is paid for as a form drawn is, whatever it draws.
bool CPDF_Type3Font::MayParse() const {
  return !running_forms_ || running_forms_->readings().Spend(PDF_PageReadings::kUnitsPerForm);
}

// Resources that the glyph was parsed with would miss the resource again.
bool CPDF_Type3Font::MayParseAgain(const Slot& slot) const {
  // A font with resources of its own gets the same ones each time, so its glyphs are not parsed
  // again.
  return page_resources_ && GlyphResources() != slot.parsed_with &&
         slot.parses_again < kMaxParsesAgain;
}

std::unique_ptr<CPDF_Type3Glyph> CPDF_Type3Font::ParseGlyph(Slot& slot,
                                                            const CPDF_Stream& procedure,
                                                            int32_t level) {
  // Must be set before ParseContent, which can ask this font for the same procedure.
  slot.loading = true;
  slot.parsed_with = GlyphResources();
  ++glyphs_parsed_;
  auto glyph = std::make_unique<CPDF_Type3Glyph>();
  if (glyph)
    glyph->form = std::make_unique<CPDF_FormContent>(document(), GlyphResources(), &procedure);
  if (glyph && glyph->form) {
    glyph->form->ParseContent(/*state=*/nullptr, /*parent_matrix=*/nullptr, glyph.get(),
                              /*options=*/nullptr, level + 1, running_forms_);
    // Must run before an empty form is dropped, since the box may have to be computed from the
    // form. The glyph keeps its width without one, as a space does.
    ToTextSpace(*glyph, font_matrix_);
    if (glyph->form->GetObjectCount() == 0) glyph->form.reset();
  } else {
    glyph.reset();
  }
  slot.loading = false;
  return glyph;
}

int32_t CPDF_Type3Font::CharWidth(uint32_t code, int32_t level) {
  // A code out of range takes the width of code 0.
  if (code >= kSimpleCodeCount) code = 0;
  if (scaled_widths_[code] != 0) return scaled_widths_[code];
  const CKV_ScopedLock lock(&mutex_);
  // LoadGlyph locks mutex_ again on the same thread, so the mutex has to allow nested locking.
  const CPDF_Type3Glyph* glyph = LoadGlyph(code, level);
  return glyph ? glyph->width : 0;
}

void CPDF_Type3Font::CharBox(uint32_t code, CKV_Rect& box, int32_t level) {
  const CKV_ScopedLock lock(&mutex_);
  const CPDF_Type3Glyph* glyph = LoadGlyph(code, level);
  // Without a glyph the caller's box is overwritten with a default one, not left as it was.
  box = glyph ? glyph->box : CKV_Rect();
}
