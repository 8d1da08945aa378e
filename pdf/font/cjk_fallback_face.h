// Finds the glyphs of a CJK font that is not embedded. A substitute's Latin letters seldom have the
// widths that the document wants, so they may come from a multiple-master face, which can be
// fitted.
#pragma once

#include <cstdint>

#include "core/memory/memory.h"
#include "graphics/fonts/font.h"
#include "pdf/cmap/collections.h"

class CPDF_CIDFont;

// It is used under its owner's lock, and only when the owner has a face.
class CPDF_CJKFallbackFace : public CKV_Object {
 public:
  CPDF_CJKFallbackFace(CPDF_CIDFont& owner, uint32_t flags, int32_t weight, int32_t italic_angle)
      : owner_(owner), flags_(flags), weight_(weight), italic_angle_(italic_angle) {}

  // Has no face until a glyph has needed it.
  CKV_Font& font() { return font_; }

  // A glyph of the owner's face, a glyph of this one with kFallbackGlyphBit, or kNoGlyph. The flags
  // may be null, and are only ever set.
  int32_t GlyphOf(uint16_t cid, uint32_t unicode, bool* vertical_substitute, bool* from_fallback);

 private:
  bool WantsFittedGlyph(uint16_t cid, uint32_t unicode) const;
  bool NeedsUnicodeRoute(uint16_t cid) const;
  bool EnsureMultipleMasterFace();
  uint32_t FittedGlyphOfUnicode(uint32_t unicode);
  uint32_t FittedGlyphOfCID(uint16_t cid);

  CPDF_CIDFont& owner_;
  const uint32_t flags_;
  const int32_t weight_;
  const int32_t italic_angle_;
  CKV_Font font_;
  bool load_tried_ = false;
};

// The glyph in the Unicode charmap of the font's face, which stays selected; 0 when that lacks it.
// kNoGlyph says to try PDF_GlyphByCodePage: the face has no current charmap, or only Shift-JIS.
int32_t PDF_GlyphByUnicodeCharmap(CPDF_CIDFont& font, uint32_t unicode, bool* vertical_substitute);

// The glyph in the charmap for the collection's code page. The current charmap stays as it is.
int32_t PDF_GlyphByCodePage(CPDF_CIDFont& font, uint32_t unicode,
                            PDF_CharacterCollection collection, bool* vertical_substitute);
