// What every kind of PDF font can do (ISO 32000-1, 9.5): cut a shown string into char codes, and
// give each code its glyph, its metrics and its text.
//
// Widths and boxes are in thousandths of text space, and a box's top lies above its bottom. Tables
// fill on first use under the font's lock, which is taken before that of the graphics module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/geometry/rect.h"
#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"
#include "graphics/fonts/font.h"
#include "pdf/cmap/char_code.h"
#include "pdf/font/faces.h"
#include "pdf/shared_cache.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Font;
class CPDF_FontUnicodeMap;
class CPDF_Stream;
class PDF_FontProgram;
class PDF_SharedFace;
struct PDF_SubstituteRequest;

enum class PDF_FontType : uint32_t { kType1 = 1, kTrueType, kType3, kCID };

inline constexpr int32_t kNoGlyph = -1;

// Marks a glyph of a CID font's fallback face.
inline constexpr int32_t kFallbackGlyphBit = 0x10000;

// A font's two text conversions, for a user that does not know the font classes.
struct CPDF_FontTextCodec {
  CKV_WideString (*codes_to_text)(CPDF_Font* font, const CKV_ByteString& codes) = nullptr;
  CKV_ByteString (*text_to_codes)(CPDF_Font* font, const CKV_WideString& text) = nullptr;
  CPDF_Font* font = nullptr;
};

// Null when the dictionary cannot be used. It and the document, which may be null, must outlive the
// font. Content takes its fonts from the page data instead: see PDF_GetFont.
std::unique_ptr<CPDF_Font> PDF_LoadFont(CPDF_Document* document, const CPDF_Dictionary* dictionary);

class CPDF_Font : public CKV_Object {
 public:
  // One of the standard 14 fonts, by its name or an alias; otherwise null. It lives until the
  // document's stock fonts are cleared, is in no page data, and has no document itself.
  static CPDF_Font* GetStockFont(CPDF_Document* document, CKV_ByteStringView name);

  CPDF_Font(const CPDF_Font&) = delete;
  CPDF_Font& operator=(const CPDF_Font&) = delete;
  virtual ~CPDF_Font();

  PDF_FontType type() const { return type_; }
  CPDF_Document* document() const { return document_; }
  const CPDF_Dictionary* dictionary() const { return dictionary_; }
  const CKV_ByteString& base_font() const { return base_font_; }
  const CPDF_FontTextCodec& text_codec() const { return text_codec_; }

  // Whether the face was made from a font program in the document.
  bool IsEmbedded() const { return font_file_ != nullptr; }
  CKV_Font& graphics_font() { return font_; }
  // The face that the font shares with the other fonts of its program, or null.
  PDF_SharedFace* shared_face() const { return shared_face_; }

  uint32_t flags() const { return flags_; }  // of font_flag
  // A Type 3 font may complete these three when they are first asked for.
  const CKV_Rect& font_box() {
    CompleteMetrics();
    return font_box_;
  }
  int32_t stem_v() const { return stem_v_; }
  int32_t ascent() {
    CompleteMetrics();
    return ascent_;
  }
  int32_t descent() {
    CompleteMetrics();
    return descent_;
  }
  int32_t italic_angle() const { return italic_angle_; }

  // Set by the page data for the users of its fonts.
  bool marker() const { return marker_; }
  void SetMarker(bool marker) { marker_ = marker; }

  virtual bool IsVerticalWriting() const { return font_.vertical(); }
  virtual bool HasUnicodeEncoding() const { return false; }

  // The code at `position`, which moves on by at least one byte, but never past the end.
  virtual uint32_t NextCharCode(std::span<const uint8_t> bytes, size_t& position) const;
  // How many codes NextCharCode finds in the bytes.
  virtual size_t CountCharCodes(std::span<const uint8_t> bytes) const { return bytes.size(); }
  // Answers the number of bytes written.
  virtual size_t AppendCharCode(PDF_CharCodeBytes& out, uint32_t code) const;
  virtual size_t CharCodeSize(uint32_t /*code*/) const { return 1; }

  // A glyph of FontObject(glyph), or kNoGlyph. Either flag may be null.
  virtual int32_t GlyphOfCharCode(uint32_t code, bool* vertical_substitute = nullptr,
                                  bool* from_fallback = nullptr) = 0;
  virtual int32_t GlyphOfCharCodeAlt(uint32_t code) { return GlyphOfCharCode(code); }
  virtual CKV_Font* FontObject(int32_t /*glyph*/) { return &font_; }

  // `level` is the nesting level of the content that asks, which a Type 3 font needs.
  virtual int32_t CharWidth(uint32_t code, int32_t level = 0) = 0;
  virtual int32_t GlyphWidthFromFontFile(uint32_t code);
  virtual void CharBox(uint32_t code, CKV_Rect& box, int32_t level = 0) = 0;
  // The glyph's box, widened to its advance and to the font's ascent and descent.
  virtual void CharExtentBox(uint32_t code, CKV_Rect& box) = 0;

  // What the encoding alone says: 0 or false for no text, and kNoCharCode for no code (but 0 in a
  // CID font).
  virtual uint32_t UnicodeOfCharCode(uint32_t code) const = 0;
  virtual bool UnicodesOfCharCode(uint32_t code, CKV_WideString& text) const = 0;
  virtual uint32_t CharCodeOfUnicode(uint32_t unicode) const = 0;

  // What the Unicode charmap of an embedded font program says of the code's glyph.
  virtual bool UnicodeFromFontCmap(uint32_t /*code*/, uint32_t& /*unicode*/) { return false; }

  // These ask the ToUnicode map first, and then the encoding.

  // Empty when nothing is known.
  CKV_WideString GetCharText(uint32_t code);
  // `value` is one UTF-16 unit, or two with the first in the high half.
  uint32_t FindCharCode(uint32_t value);
  // The same for U+0020, remembered: every text object asks, and the search can be long.
  uint32_t SpaceCode();
  // A code without text stands for itself.
  CKV_WideString CodesToText(const CKV_ByteString& codes);
  // A character without a code is left out.
  CKV_ByteString TextToCodes(const CKV_WideString& text);

 protected:
  explicit CPDF_Font(PDF_FontType type);

  virtual bool LoadFont() = 0;
  virtual void CompleteMetrics() {}

  // Whether an OpenType program is to be opened as its CFF table alone.
  virtual bool WantsBareCff(const CPDF_Dictionary& /*descriptor*/) const { return false; }

  void LoadFontDescriptor(const CPDF_Dictionary& descriptor);

  // Completes the font box, the ascent and the descent from the face or from the glyphs.
  void CheckFontMetrics(int32_t level = 0);

  bool HasFlag(uint32_t flag) const { return (flags_ & flag) != 0; }
  bool HasSubstituteFlag(uint32_t flag) const;

  // The metrics of a glyph of the face as the font engine loads it with the flags, or nullopt.
  // Callers hold the graphics lock. The fonts that share a face measure each glyph once, but for
  // a glyph of a multiple-master face `fitted` to a width of the font's own.
  std::optional<FT_Glyph_Metrics> LoadGlyphMetrics(uint32_t glyph, FT_Int32 flags,
                                                   bool fitted = false);

  // Each chooses a charmap of the face as PDF_SelectCharmap, PDF_SelectNonUnicodeCharmap,
  // pdf::SelectUnicodeCharmap and FT_Select_Charmap do; the fonts that share a face search its
  // charmaps once for all of them. Callers hold the graphics lock.
  bool SelectCharmap(PDF_CharmapId id);
  bool SelectNonUnicodeCharmap();
  bool SelectUnicodeCharmap() { return SelectCharmap(FT_ENCODING_UNICODE); }
  bool SelectCharmap(FT_Encoding encoding);

  // Loads the substitute face that the request finds. A font with page data shares what the face
  // decides with the other fonts that the face serves.
  void LoadSubstitute(const PDF_SubstituteRequest& request);

  // A measure of the face as its substitute record wants it scaled.
  int32_t ApplyWidthScale(int32_t value) const;
  CKV_Rect ApplyWidthScale(const CKV_Rect& box) const;

  KV_Mutex mutex_;
  CKV_ByteString base_font_;
  uint32_t flags_ = 0;
  CKV_Rect font_box_;
  int32_t stem_v_ = 0;
  int32_t ascent_ = 0;
  int32_t descent_ = 0;
  int32_t italic_angle_ = 0;

 private:
  friend std::unique_ptr<CPDF_Font> PDF_LoadFont(CPDF_Document*, const CPDF_Dictionary*);

  // Gives a use of a font file back to the page data.
  struct FontFileReleaser {
    void operator()(const CPDF_Stream* stream) const;
    CPDF_Document* document;
  };

  void CreateTextCodec();
  bool LoadFromDict();
  void LoadFontFile(const CPDF_Dictionary& descriptor);
  bool UseProgram(const CPDF_Stream* stream, std::span<const uint8_t> data,
                  const std::optional<std::span<const uint8_t>>& cff);
  bool TakeMetricsFromFace();
  void TakeFontBoxFromGlyphs(int32_t level);
  void EnsureUnicodeMap();
  PDF_Shared<CPDF_FontUnicodeMap> LoadUnicodeMap(const CPDF_Stream& stream) const;

  const PDF_FontType type_;
  CPDF_Document* document_ = nullptr;
  const CPDF_Dictionary* dictionary_ = nullptr;
  CPDF_FontTextCodec text_codec_;
  PDF_Shared<CPDF_FontUnicodeMap> unicode_map_;
  bool unicode_map_loaded_ = false;
  std::optional<uint32_t> space_code_;
  bool marker_ = false;
  std::unique_ptr<const CPDF_Stream, FontFileReleaser> font_file_;
  PDF_Shared<PDF_FontProgram> program_;  // which owns the shared face
  PDF_SharedFace* shared_face_ = nullptr;

 protected:
  CKV_Font font_;  // last, so that the face goes before the font file that it reads
};
