// How a CPDF_CIDFont finds its glyphs: by CID in its own program, by Unicode in a substitute.
#include "core/byte_reader.h"
#include "graphics/graphics_module.h"
#include "pdf/cmap/cid_unicode_table.h"
#include "pdf/cmap/cmap_table.h"
#include "pdf/font/cid_font.h"
#include "pdf/font/cjk_fallback_face.h"
#include "pdf/font/encodings.h"
#include "pdf/font/faces.h"
#include "pdf/font/font_program.h"
#include "pdf/font/glyph_names.h"
#include "pdf/font/gsub_table.h"
#include "pdf/font/utf16.h"
#include "pdf/objects/stream_accessor.h"

namespace {

// Glyph 0 is the face's missing glyph, so it is passed on as kNoGlyph.
int32_t GlyphOrNone(uint32_t glyph) { return glyph != 0 ? static_cast<int32_t>(glyph) : kNoGlyph; }

// Japanese system fonts draw U+005C as the yen sign, so the reverse solidus is a mirrored solidus.
uint32_t InJapaneseSystemFont(uint32_t unicode) {
  constexpr uint32_t kYenSign = 0xA5;
  // The two swaps belong together: U+005C becomes a solidus, and U+00A5 moves to U+005C, where
  // such a font draws its yen sign.
  if (unicode == U'\\') return U'/';
  return unicode == kYenSign ? U'\\' : unicode;
}

}  // namespace

int32_t CPDF_CIDFont::GlyphOfCharCode(uint32_t code, bool* vertical_substitute,
                                      bool* from_fallback) {
  // CachedCharBoxes and UnicodeFromFontCmap get here with mutex_ already held, so the same thread
  // must be able to take it again. Where both locks are needed, mutex_ comes before the graphics
  // lock.
  const CKV_ScopedLock lock(&mutex_);
  // The methods below only ever set the flags to true, so they are cleared here.
  if (vertical_substitute) *vertical_substitute = false;
  if (from_fallback) *from_fallback = false;
  // A map from CIDs to glyphs sends even a font that is not embedded down the embedded route.
  if (IsEmbedded() || cid_to_gid_) return EmbeddedGlyph(code, vertical_substitute);
  return SubstituteGlyph(code, vertical_substitute, from_fallback);
}

CKV_Font* CPDF_CIDFont::FontObject(int32_t glyph) {
  const CKV_ScopedLock lock(&mutex_);
  // kNoGlyph is ruled out first, so that its own bits are not taken for the fallback mark.
  const bool marked = glyph != kNoGlyph && (glyph & kFallbackGlyphBit) != 0;
  return marked && fallback_ && fallback_->font().face() ? &fallback_->font() : &font_;
}

int32_t CPDF_CIDFont::EmbeddedGlyph(uint32_t code, bool* vertical_substitute) {
  if (!font_.face()) return kNoGlyph;
  const uint16_t cid = CIDOfCharCode(code);
  if (cid_to_gid_) {
    // Entries are two bytes, high byte first: CID 5 is read from bytes 10 and 11. A CID past the
    // end of the map has no glyph, while an entry of 0 is returned as glyph 0.
    const auto entry = ByteReader(cid_to_gid_->span()).BytesAt(cid * sizeof cid, sizeof cid);
    return entry ? LoadBE<uint16_t>(entry->data()) : kNoGlyph;
  }
  // In these cases the CID itself is the glyph index, and no charmap is consulted.
  if (cid_font_type0_ || !cmap_->HasDirectTable() || cmap_->coding() == PDF_CMapCoding::kNone)
    return cid;

  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  // Another font on the same shared face may have left its own charmap selected, so this font's is
  // put back before each lookup.
  if (shared_face()) font_.face()->charmap = charmap_;
  const FT_CharMap charmap = font_.face()->charmap;
  if (!charmap) return cid;
  // A charmap that is not Unicode is asked with the character code itself; a Unicode one needs the
  // text of the code.
  if (charmap->encoding != FT_ENCODING_UNICODE)
    return GlyphIndexWithVertical(code, vertical_substitute);
  const CKV_WideString text = GetCharText(code);
  if (text.IsEmpty()) return kNoGlyph;
  return GlyphIndexWithVertical(pdf::FirstCodePoint(text), vertical_substitute);
}

// Goes by Unicode, except that identity_gids_ makes the CID the glyph. When no Unicode is found,
// only a Japanese font or one with kIdentityCIDsFlag may still use the code as a glyph index.
int32_t CPDF_CIDFont::SubstituteGlyph(uint32_t code, bool* vertical_substitute,
                                      bool* from_fallback) {
  const uint16_t cid = CIDOfCharCode(code);
  if (identity_gids_) return cid;
  const bool japanese = collection_ == PDF_CharacterCollection::kJapan1;

  uint32_t unicode = SubstituteUnicode(code, cid);
  if (unicode == 0) {
    if (!japanese && !HasFlag(kIdentityCIDsFlag)) return kNoGlyph;
    return courier_std_ ? CourierStdGlyph(code) : GlyphOrNone(code);
  }
  if (japanese) unicode = InJapaneseSystemFont(unicode);
  // With no face to search, the code point stands in for the glyph index.
  if (!font_.face()) return static_cast<int32_t>(unicode);
  if (!fallback_) return GlyphInAnyCharmap(code, unicode, vertical_substitute);

  const int32_t glyph = fallback_->GlyphOf(cid, unicode, vertical_substitute, from_fallback);
  if (glyph > 0) return glyph;
  // The CID's paired character gets a second try. Without a table it is 0, which GlyphOf answers
  // with kNoGlyph at once.
  const char16_t second_choice = unicode_table_ ? unicode_table_->PairedUnicodeOfCID(cid) : 0;
  return fallback_->GlyphOf(cid, second_choice, vertical_substitute, from_fallback);
}

// Asks three sources in turn, each only when the one before gave 0: the collection's table by CID,
// the coding of the CMap, and the text of the code. CID 0 skips the table, and an exactly matched
// substitute skips the text.
uint32_t CPDF_CIDFont::SubstituteUnicode(uint32_t code, uint16_t cid) {
  uint32_t unicode = cid != 0 && HasUnicodeTable() ? unicode_table_->UnicodeOfCID(cid) : 0;
  if (unicode == 0) unicode = UnicodeOfCharCode(code);
  if (unicode == 0 && !HasSubstituteFlag(CKV_SubstFont::kExactMatch))
    unicode = pdf::FirstCodePoint(GetCharText(code));
  return unicode;
}

int32_t CPDF_CIDFont::GlyphInAnyCharmap(uint32_t code, uint32_t unicode,
                                        bool* vertical_substitute) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  const FT_Face face = font_.face();
  uint32_t value = unicode;
  // Without a Unicode charmap the lookup is by code: the first charmap whose encoding knows the
  // code wins. If none does, the first charmap of the face is asked with the low 16 bits.
  if (!SelectUnicodeCharmap() && face->num_charmaps > 0) {
    FT_CharMap chosen = face->charmaps[0];
    value = code & 0xFFFF;
    for (const FT_CharMap charmap : fonts::Charmaps(face)) {
      if (const uint32_t own_code = PDF_GetCharCodeByEncodingTag(charmap->encoding, code)) {
        chosen = charmap;
        value = own_code;
        break;
      }
    }
    FT_Set_Charmap(face, chosen);
  }
  // A face with no charmap at all leaves nothing to look up, so the value itself becomes the glyph
  // index.
  return GlyphOrNone(face->charmap ? GlyphIndexWithVertical(value, vertical_substitute) : value);
}

// CourierStd has its glyphs in the order of ASCII, with the space as glyph 1.
int32_t CPDF_CIDFont::CourierStdGlyph(uint32_t code) const {
  // Code 1 gives 32, the space, and code 34 gives 65, the letter A.
  const uint32_t character = code + (' ' - 1);
  const FT_Face face = font_.face();
  if (!face) return GlyphOrNone(character);

  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  auto encoding = PDF_FontEncoding::kStandard;
  // The charmap that can be selected decides the encoding in which the character is named, so that
  // the name, its Unicode and the lookup agree. The Windows charmap is preferred to the Mac one.
  if (PDF_SelectCharmap(face, kWindowsUnicodeCharmap)) {
    encoding = PDF_FontEncoding::kWinAnsi;
  } else if (PDF_SelectCharmap(face, kMacRomanCharmap)) {
    encoding = PDF_FontEncoding::kMacRoman;
  }
  const char* name = PDF_GlyphNameOfCode(encoding, {}, character);
  const uint32_t unicode = PDF_UnicodeFromGlyphName(name);
  if (unicode == 0) return GlyphOrNone(character);

  const uint32_t glyph = encoding == PDF_FontEncoding::kMacRoman
                             ? pdf::MacRomanGlyph(face, unicode, name)
                             : FT_Get_Char_Index(face, unicode);
  // 0xFFFF counts as missing as well as 0. The character then serves as the glyph index, except
  // under the standard encoding, which returns the lookup's result as it is.
  const bool missing = glyph == 0 || glyph == 0xFFFF;
  return static_cast<int32_t>(missing && encoding != PDF_FontEncoding::kStandard ? character
                                                                                 : glyph);
}

// Looks the code up in whatever charmap is current, so the caller must hold the graphics lock and
// have selected the charmap that suits the code. The flag is set only when a vertical form really
// replaces the glyph; ComputeCharBoxes then leaves out its own transform.
int32_t CPDF_CIDFont::GlyphIndexWithVertical(uint32_t code, bool* vertical_substitute) {
  constexpr uint32_t kVerticalBoxLine = 0x2502;  // is vertical already
  const uint32_t glyph = FT_Get_Char_Index(font_.face(), code);
  uint32_t vertical = 0;
  // The order of the tests matters: the GSUB table is loaded only for vertical writing, and only
  // once there is a glyph to replace.
  if (glyph == 0 || code == kVerticalBoxLine || !IsVerticalWriting() || !EnsureGsubTable() ||
      !gsub_->GetVerticalGlyph(glyph, vertical) || vertical == 0) {
    return static_cast<int32_t>(glyph);
  }
  if (vertical_substitute) *vertical_substitute = true;
  return static_cast<int32_t>(vertical);
}

// A face without a table is asked again at the next glyph.
bool CPDF_CIDFont::EnsureGsubTable() {
  if (gsub_) return true;
  if (PDF_SharedFace* shared = shared_face()) {
    // gsub_ only points to the table. The shared face keeps it in this case, and own_gsub_ in the
    // other.
    gsub_ = shared->GsubTable();
  } else {
    own_gsub_ = PDF_LoadGsubTable(font_);
    gsub_ = own_gsub_.get();
  }
  return gsub_ != nullptr;
}
