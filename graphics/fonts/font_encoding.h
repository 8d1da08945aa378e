// A font together with one of its charmaps: between character codes, Unicode, glyphs and names.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/memory/memory.h"
#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"
#include "graphics/fonts/font_engine.h"

class CKV_Font;

class IKV_FontEncoding : public CKV_Object {
 public:
  // In place of a code, or of the glyph of a symbol.
  static constexpr uint32_t kNone = 0xFFFFFFFF;

  virtual ~IKV_FontEncoding() = default;

  // Falls back on the font's other charmaps; 0 when none has the character.
  virtual uint32_t GlyphFromCharCode(uint32_t code) = 0;
  virtual uint32_t GlyphFromCharCodeEx(uint32_t code) = 0;

  // U+0000 for an encoding that cannot be converted.
  virtual CKV_WideString UnicodeFromCharCode(uint32_t code) = 0;
  virtual uint32_t CharCodeFromUnicode(char16_t unicode) = 0;
  virtual bool IsUnicodeCompatible() = 0;
};

class IKV_FontEncodingEx : public IKV_FontEncoding {
 public:
  virtual uint32_t GlyphFromName(const char* name) = 0;

  // At most the first 15 characters.
  virtual CKV_ByteString NameFromGlyph(uint32_t glyph) = 0;

  // The lowest code that shows the glyph.
  virtual uint32_t CharCodeFromGlyph(uint32_t glyph) = 0;

  // For a symbolic substitute, also tries the private-use pages where symbol fonts keep their
  // codes.
  virtual uint32_t GlyphFromSymbolCharCode(uint32_t code) = 0;
};

// The font must outlive it. Every use of the charmap selects it anew, since faces are shared.
class CKV_FontEncodingEX final : public IKV_FontEncodingEx {
 public:
  CKV_FontEncodingEX(CKV_Font* font, FT_Encoding tag) : font_(font), tag_(tag) {}

  FT_Encoding tag() const { return tag_; }

  uint32_t GlyphFromCharCode(uint32_t code) override;
  uint32_t GlyphFromCharCodeEx(uint32_t code) override { return GlyphFromCharCode(code); }
  CKV_WideString UnicodeFromCharCode(uint32_t code) override;
  uint32_t CharCodeFromUnicode(char16_t unicode) override;
  bool IsUnicodeCompatible() override { return tag_ == FT_ENCODING_UNICODE; }
  uint32_t GlyphFromName(const char* name) override;
  CKV_ByteString NameFromGlyph(uint32_t glyph) override;
  uint32_t CharCodeFromGlyph(uint32_t glyph) override;
  uint32_t GlyphFromSymbolCharCode(uint32_t code) override;

  // CharCodeFromGlyph for a run of glyphs, in one pass over the charmap.
  void CharCodesFromGlyphs(uint32_t first_glyph, std::span<uint32_t> codes);

 private:
  FT_Face SelectCharmap();

  CKV_Font* const font_;
  const FT_Encoding tag_;
};

// The encoding of the charmap with that tag, or with FT_ENCODING_NONE of the font's most useful
// one. Leaves that charmap selected. Null when the font has none.
std::unique_ptr<CKV_FontEncodingEX> KV_CreateFontEncodingEx(CKV_Font* font,
                                                            FT_Encoding tag = FT_ENCODING_NONE);
