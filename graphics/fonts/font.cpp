/*
 * Gives a font object its face from memory, a file, an installed font source or the font manager,
 * and answers questions about it. A load first runs Unload, and once a face has been sought
 * SetFace records it with its origin, which later tells Unload whom to give it back to. A font
 * source, when installed, is asked in place of the manager; a font provider answers width and
 * style questions for fonts without a face. Measuring uses the face's glyph slot and current
 * design, which other fonts may share, so it runs under the module's lock.
 */
#include "graphics/fonts/font.h"

#include FT_MULTIPLE_MASTERS_H

#include <algorithm>
#include <optional>

#include "graphics/fonts/charsets.h"
#include "graphics/fonts/external_fonts.h"
#include "graphics/fonts/face_names.h"
#include "graphics/fonts/font_cache.h"
#include "graphics/fonts/font_manager.h"
#include "graphics/graphics_module.h"

namespace {

CKV_FontManager* FontManager() {
  CKV_GraphicsModule* module = KV_GetGraphicsModule();
  return module ? module->font_manager() : nullptr;
}

IKV_FontSource* FontSource() {
  CKV_GraphicsModule* module = KV_GetGraphicsModule();
  return module ? module->font_source() : nullptr;
}

IKV_FontProvider* FontProvider() {
  CKV_GraphicsModule* module = KV_GetGraphicsModule();
  return module ? module->font_provider() : nullptr;
}

// In thousandths of an em, at the present design.
int32_t MeasureGlyph(FT_Face face, uint32_t glyph) {
  if (KV_LoadGlyph(face, glyph, kLoadUnscaled) != 0) return 0;
  const int64_t advance = SaturatingCast<int32_t>(face->glyph->metrics.horiAdvance);
  const int64_t em = face->units_per_EM;
  // An advance of 1229 units in an em of 2048 gives 1229 * 1000 / 2048 = 600. A face that states
  // no em size has its advance returned unscaled, which also avoids dividing by zero.
  return SaturatingCast<int32_t>(em == 0 ? advance : advance * 1000 / em);
}

// In whole design units.
struct DesignAxis {
  // FreeType gives axis values in 16.16 fixed point: 0x1900000 / 0x10000 is 400. Any fraction is
  // dropped.
  explicit DesignAxis(const FT_Var_Axis& axis)
      : minimum(axis.minimum / 0x10000),
        normal(axis.def / 0x10000),
        maximum(axis.maximum / 0x10000) {}

  int64_t Clamp(int64_t value) const { return std::max(minimum, std::min(value, maximum)); }

  int64_t minimum, normal, maximum;
};

struct DesignAxes {
  DesignAxis weight, width;
};

// The first axis is taken as weight and the second as width, whatever their tags say; further axes
// are ignored. Without a face, a design description or a second axis there is no result.
std::optional<DesignAxes> GetDesignAxes(FT_Face face) {
  FT_MM_Var* description = nullptr;
  if (!face || FT_Get_MM_Var(face, &description) != 0) return std::nullopt;
  std::optional<DesignAxes> axes;
  if (description->num_axis >= 2) {
    axes = {DesignAxis(description->axis[0]), DesignAxis(description->axis[1])};
  }
  // FreeType allocated the description, so it goes back on both paths, with or without enough
  // axes. The values needed were copied out above.
  FT_Done_MM_Var(face->glyph->library, description);
  return axes;
}

void SetDesign(FT_Face face, int64_t weight, int64_t width) {
  FT_Long design[] = {static_cast<FT_Long>(weight), static_cast<FT_Long>(width)};
  FT_Set_MM_Design_Coordinates(face, std::size(design), design);
  KV_ForgetFailedGlyphs(face);
}

// The start of a Panose string (ISO 32000-1, 9.8.3.2).
struct Panose {
  static constexpr int32_t kLeastSize = 7;

  // Reads as far as byte 5 without checking, so the caller must first make sure of kLeastSize
  // bytes.
  explicit Panose(const CKV_ByteString& bytes)
      : family_class(bytes[0]),
        family_kind(bytes[2]),
        serif_style(bytes[3]),
        proportion(bytes[5]) {}

  bool IsClassified() const { return family_class != 0 && family_kind != 0; }
  bool IsProportional() const { return proportion == 1; }

  // Class 8 is enough by itself, and class 10 needs serif style 15. Otherwise the class must be
  // above 1, the kind 4 and the serif style 11 or 15: class 2, kind 4, style 11 passes, while
  // class 1 with the same kind and style does not.
  bool IsSansSerif() const {
    constexpr uint8_t kOldStyleSerifClass = 1, kSansSerifClass = 8, kScriptClass = 10;
    constexpr uint8_t kDecorativeKind = 4;
    constexpr uint8_t kNormalSans = 11, kRounded = 15;
    if (family_class == kSansSerifClass) return true;
    if (family_class == kScriptClass && serif_style == kRounded) return true;
    return family_class > kOldStyleSerifClass && family_kind == kDecorativeKind &&
           (serif_style == kNormalSans || serif_style == kRounded);
  }

  uint8_t family_class, family_kind, serif_style, proportion;
};

}  // namespace

KV_FacePtr KV_CreateMemoryFace(std::span<const uint8_t> data, int32_t face_index) {
  CKV_FontManager* manager = FontManager();
  return manager ? manager->CreateMemoryFace(data, face_index) : nullptr;
}

bool CKV_Font::LoadEmbedded(std::span<const uint8_t> data, bool vertical) {
  Unload();
  vertical_ = vertical;
  own_face_ = KV_CreateMemoryFace(data, 0);
  return SetFace(own_face_.get(), Origin::kEmbedded);
}

bool CKV_Font::LoadFile(IKV_FileRead* file, int32_t face_index, int32_t* face_count,
                        bool vertical) {
  Unload();
  vertical_ = vertical;
  CKV_FontManager* manager = FontManager();
  if (!manager ||
      !KV_OpenStreamFace(manager->InitFontLibrary(), &own_face_, file, &stream_, face_index)) {
    return false;
  }
  // The count is written on success alone; after a failure the caller's variable keeps its value.
  if (face_count) *face_count = static_cast<int32_t>(own_face_->num_faces);
  return SetFace(own_face_.get(), Origin::kFile);
}

bool CKV_Font::LoadSubstitute(const CKV_ByteString& face_name, bool truetype, uint32_t font_flags,
                              int32_t weight, int32_t italic_angle, int32_t code_page,
                              bool vertical) {
  const CKV_ByteString name = face_name;  // it may be the family of the old substitute
  if (!BeginSubstitute(vertical)) return false;
  // The adjust flag is a request to this method and is not passed on. It takes effect for a font
  // source; the font manager gets the remaining flags uncorrected.
  uint32_t flags = font_flags & ~font_flag::kAdjustByCodePage;
  if (IKV_FontSource* source = FontSource()) {
    if (font_flags & font_flag::kAdjustByCodePage) flags = AdjustFlagsByCodePage(flags, code_page);
    return SetFace(source->FindSubstFont(name, truetype, flags, static_cast<int16_t>(weight),
                                         italic_angle, code_page, subst_.get()),
                   Origin::kFontSource);
  }
  CKV_FontManager* manager = FontManager();
  return manager && SetFace(manager->FindSubstFont(name, truetype, flags, weight, italic_angle,
                                                   code_page, subst_.get()),
                            Origin::kFontManager);
}

bool CKV_Font::LoadMultipleMaster(uint32_t font_flags, int32_t weight, int32_t italic_angle) {
  if (!BeginSubstitute(/*vertical=*/false)) return false;
  if (IKV_FontSource* source = FontSource()) {
    return SetFace(source->GetMultipleMasterFace(font_flags, static_cast<int16_t>(weight),
                                                 italic_angle, subst_.get()),
                   Origin::kFontSource);
  }
  CKV_FontManager* manager = FontManager();
  return manager &&
         SetFace(manager->GetMultipleMasterFace(font_flags, weight, italic_angle, subst_.get()),
                 Origin::kFontManager);
}

void CKV_Font::Borrow(FT_Face face) {
  Unload();
  SetFace(face, Origin::kBorrowed);
}

void CKV_Font::Unload() {
  if (face_ && origin_ != Origin::kBorrowed) {
    // The cache finds its entry by the face's address, so this must come before the face is
    // released and before face_ is cleared.
    if (CKV_FontCache* cache = KV_GetGraphicsModule()->GetFontCache()) cache->ReleaseFont(this);
    if (origin_ == Origin::kFontManager) FontManager()->ReleaseFace(face_);
    if (origin_ == Origin::kFontSource && FontSource()) FontSource()->ReleaseFace(face_);
  }
  SetFace(nullptr, Origin::kBorrowed);
  // A face opened from a file reads through stream_, so the face has to go first. The members are
  // declared in the order that gives the same sequence on destruction.
  own_face_.reset();
  stream_.reset();
  subst_.reset();
  gsub_data_.Reset();
}

bool CKV_Font::BeginSubstitute(bool vertical) {
  Unload();
  vertical_ = vertical;
  subst_ = std::make_unique<CKV_SubstFont>();
  return subst_ != nullptr;
}

// The origin is recorded even for a null face, so Unload looks at face_ first to learn whether
// there is anything to give back.
bool CKV_Font::SetFace(FT_Face face, Origin origin) {
  face_ = face;
  origin_ = origin;
  return face != nullptr;
}

std::span<const uint8_t> CKV_Font::data() const {
  // A FreeType stream with a read callback has no font program in memory behind its base pointer.
  if (!face_ || face_->stream->read) return {};
  return {face_->stream->base, face_->stream->size};
}

int32_t CKV_Font::GetGlyphWidth(uint32_t glyph) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  if (!face_) return FontProvider() ? FontProvider()->GetGlyphWidth(glyph, this) : 0;
  // Another user of the shared face may have left it at a different design. The call takes the
  // module's lock again, so that lock has to allow re-entry by its holder.
  if (subst_ && (subst_->flags & CKV_SubstFont::kMultipleMaster)) SetMultipleMasterDefaults();
  const int32_t width = MeasureGlyph(face_, glyph);
  const float scale = subst_ ? subst_->width_scale : 0;
  // A scale of 0 or less means none is set. With a scale of 0.5, a width of 600 becomes 300.
  return scale > 0 ? KV_RoundToInt(static_cast<float>(width) * scale) : width;
}

bool CKV_Font::IsBold() const {
  return face_ ? fonts::IsBold(face_) : FontProvider() && FontProvider()->IsBold(this);
}

bool CKV_Font::IsItalic() const {
  return face_ ? fonts::IsItalic(face_) : FontProvider() && FontProvider()->IsItalic(this);
}

CKV_ByteString CKV_Font::GetFamilyName() const {
  if (face_) return fonts::GetFamilyName(face_);
  return subst_ ? subst_->family : CKV_ByteString();
}

// Measures the glyph at both ends of the width axis, at the chosen weight, and interpolates
// linearly between them. Each measurement needs its design set first, so the face passes through
// both extremes on the way.
void CKV_Font::AdjustMultipleMaster(uint32_t glyph, int32_t target_width, int32_t weight) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  const auto axes = GetDesignAxes(face_);
  if (!axes) return;
  const int64_t design_weight = weight != 0 ? axes->weight.Clamp(weight) : axes->weight.normal;
  const DesignAxis& axis = axes->width;
  if (target_width == 0) return SetDesign(face_, design_weight, axis.normal);

  SetDesign(face_, design_weight, axis.minimum);
  const int64_t narrowest = MeasureGlyph(face_, glyph);
  SetDesign(face_, design_weight, axis.maximum);
  const int64_t widest = MeasureGlyph(face_, glyph);
  // The glyph does not respond to the width axis, and the division below would be by zero. The
  // design stays at the axis maximum, where it was last set.
  if (widest == narrowest) return;
  const int64_t offset =
      (axis.maximum - axis.minimum) * (target_width - narrowest) / (widest - narrowest);
  // With an axis of 300 to 700 and widths of 400 and 600, a target of 450 gives an offset of 400 *
  // 50 / 200 = 100 and a design width of 400. A target of 650 would give 800, which is clamped to
  // 700.
  SetDesign(face_, design_weight, axis.Clamp(axis.minimum + offset));
}

uint32_t CKV_Font::AdjustFlagsByCodePage(uint32_t font_flags, int32_t code_page) const {
  using namespace font_flag;
  uint32_t flags = font_flags;
  if (IsCjkCharset(KV_CodePageToCharset(code_page))) {
    flags |= kFromCodePage;
  } else if (!(flags & kCompleteDescriptor)) {
    // Outside CJK, a font without a complete descriptor is taken as serif and its Panose bytes are
    // not consulted. One with a complete descriptor goes on to them as a CJK font does.
    return flags | kFromCodePage | kSerif;
  }
  if (panose_.GetLength() < Panose::kLeastSize) {
    return flags & kFixedPitch ? flags | kFromCodePage : flags;
  }
  const Panose panose(panose_);
  if (!panose.IsProportional()) flags |= kFromCodePage;
  // A zero class or kind leaves the pitch and serif flags as they came. For class 8, kind 2 and
  // proportion 9, the result gains kFromCodePage and kFixedPitch and loses kSerif.
  if (!panose.IsClassified()) return flags;
  if (!panose.IsProportional()) flags |= kFixedPitch;
  return panose.IsSansSerif() ? flags & ~kSerif : flags | kSerif;
}
