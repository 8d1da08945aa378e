// What a CPDF_CIDFont knows of the text of its codes without a ToUnicode map.
#include "graphics/graphics_module.h"
#include "pdf/cmap/cid_unicode_table.h"
#include "pdf/cmap/cmap_table.h"
#include "pdf/font/cid_font.h"
#include "pdf/font/code_page_codes.h"
#include "pdf/font/faces.h"
#include "pdf/font/utf16.h"

namespace {

bool IsPrivateUse(uint32_t unicode) { return unicode >= 0xE000 && unicode <= 0xF8FF; }

std::optional<uint16_t> FindFirstCID(const CPDF_CIDUnicodeTable& table, uint32_t unicode) {
  // The counter is wider than a CID, since a 16-bit one would wrap at 0xFFFF and never end the
  // loop. The lowest CID wins, and a miss costs a walk through all 65,536.
  for (uint32_t cid = 0; cid <= 0xFFFF; ++cid) {
    if (table.UnicodeOfCID(static_cast<uint16_t>(cid)) == unicode) return cid;
  }
  return std::nullopt;
}

}  // namespace

bool CPDF_CIDFont::HasUnicodeTable() const { return unicode_table_ && unicode_table_->HasData(); }

bool CPDF_CIDFont::HasUnicodeEncoding() const { return cmap_->coding() != PDF_CMapCoding::kNone; }

// In UCS-2 and UTF-16 the code is the text already. A predefined CMap with table data goes through
// the CID; without such data, a CMap that codes CIDs has no answer, and the other codings are
// decoded by their code page. 0 means unknown.
uint32_t CPDF_CIDFont::UnicodeOfCharCode(uint32_t code) const {
  const PDF_CMapCoding coding = cmap_->coding();
  if (coding == PDF_CMapCoding::kUCS2) return code;
  if (coding == PDF_CMapCoding::kUTF16) return pdf::UnpackSurrogates(code);
  if (cmap_->predefined() && HasUnicodeTable())
    return unicode_table_->UnicodeOfCID(CIDOfCharCode(code));
  if (coding == PDF_CMapCoding::kCID) return 0;

  // Code 0x8140 gives the bytes 81 40, while 0x41 gives 41 alone, because a leading zero byte
  // would count as a character of its own.
  const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code)};
  return pdf::DecodeCodePageCharacter(pdf::CodePageOf(coding),
                                      CKV_ByteStringView(bytes, 2).Right(code <= 0xFF ? 1 : 2));
}

bool CPDF_CIDFont::UnicodesOfCharCode(uint32_t code, CKV_WideString& text) const {
  return unicode_table_ && unicode_table_->AppendUnitsOfCID(CIDOfCharCode(code), text);
}

uint32_t CPDF_CIDFont::CharCodeOfUnicode(uint32_t unicode) const {
  const PDF_CMapCoding coding = cmap_->coding();
  if (coding == PDF_CMapCoding::kNone) return 0;
  if (coding == PDF_CMapCoding::kUCS2) return unicode;
  if (coding == PDF_CMapCoding::kUTF16) return pdf::PackSurrogates(unicode);
  if (coding == PDF_CMapCoding::kCID) {
    if (!HasUnicodeTable()) return 0;
    // The character may arrive as a packed surrogate pair, but the table is compared by code
    // point.
    if (const auto cid = FindFirstCID(*unicode_table_, pdf::UnpackSurrogates(unicode))) return *cid;
  }
  // The converter takes one UTF-16 unit, so a character beyond U+FFFF has no code here.
  if (unicode > 0xFFFF) return 0;
  return pdf::EncodeCodePageCharacter(pdf::CodePageOf(coding), static_cast<char16_t>(unicode));
}

bool CPDF_CIDFont::UnicodeFromFontCmap(uint32_t code, uint32_t& unicode) {
  if (!IsEmbedded()) return false;
  const CKV_ScopedLock lock(&mutex_);
  // A face without a Unicode charmap leaves the list empty, and the build is then tried again at
  // the next call.
  if (glyph_unicodes_.empty()) BuildGlyphUnicodes();
  // The unsigned cast makes a negative glyph huge, so the one bounds test below rejects it too.
  const auto glyph = static_cast<size_t>(GlyphOfCharCode(code));
  if (glyph >= glyph_unicodes_.size() || !glyph_unicodes_[glyph]) return false;
  unicode = *glyph_unicodes_[glyph];
  return true;
}

// Gives each glyph the lowest character that has it, leaving out those of private use.
void CPDF_CIDFont::BuildGlyphUnicodes() {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  const FT_Face face = font_.face();
  // This must come before the selection below, since it remembers the current charmap and puts it
  // back on return. EmbeddedGlyph relies on that when the face is not shared.
  const pdf::ScopedCharmap keep_charmap(face);
  if (!SelectUnicodeCharmap() || !glyph_unicodes_.Allocate(face->num_glyphs)) return;

  FT_UInt glyph = 0;
  // FreeType walks the charmap in ascending order and reports glyph 0 at its end. The first
  // character to reach a glyph is therefore the lowest, and later ones leave the entry alone.
  for (FT_ULong character = FT_Get_First_Char(face, &glyph);
       glyph != 0 && character <= kMaxCodePoint;
       character = FT_Get_Next_Char(face, character, &glyph)) {
    const auto unicode = static_cast<uint32_t>(character);
    if (glyph < glyph_unicodes_.size() && !glyph_unicodes_[glyph] && !IsPrivateUse(unicode))
      glyph_unicodes_[glyph] = unicode;
  }
}
