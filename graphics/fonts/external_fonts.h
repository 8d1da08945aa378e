// What someone outside may install in the graphics module to take over work from font objects.
#pragma once

#include <cstdint>

#include "core/strings/string_view.h"
#include "graphics/fonts/font_engine.h"

class CKV_Font;
struct CKV_SubstFont;

// Answers for fonts that have no face.
class IKV_FontProvider {
 public:
  virtual int32_t GetGlyphWidth(uint32_t glyph, const CKV_Font* font) = 0;
  virtual bool IsBold(const CKV_Font* font) = 0;
  virtual bool IsItalic(const CKV_Font* font) = 0;

 protected:
  ~IKV_FontProvider() = default;
};

// Supplies shared faces in place of the font manager.
class IKV_FontSource {
 public:
  virtual FT_Face FindSubstFont(CKV_ByteStringView face_name, bool truetype, uint32_t font_flags,
                                int16_t weight, int32_t italic_angle, int32_t code_page,
                                CKV_SubstFont* subst) = 0;
  virtual FT_Face GetMultipleMasterFace(uint32_t font_flags, int16_t weight, int32_t italic_angle,
                                        CKV_SubstFont* subst) = 0;
  virtual void ReleaseFace(FT_Face face) = 0;

 protected:
  ~IKV_FontSource() = default;
};
