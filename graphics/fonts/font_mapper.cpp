/*
 * Turns a font name and descriptor values into a face by trying, in order, the built-in symbol
 * fonts, the enumerator's font files, the installed fonts and the built-in text or multiple-master
 * faces. A Search carries the request and its changing state through the steps, while subst
 * collects what was chosen and which weight or slant is left to imitate. The list of installed
 * fonts is filled at the first lookup, when the source calls AddInstalledFont for its families.
 * Faces of installed fonts live in the manager's cache; built-in ones and those of font files stay
 * with the mapper.
 */
#include "graphics/fonts/font_mapper.h"

#include <tuple>

#include "graphics/fonts/charsets.h"
#include "graphics/fonts/font_manager.h"
#include "graphics/fonts/font_names.h"
#include "graphics/fonts/name_table.h"
#include "graphics/fonts/sfnt/file_layout.h"
#include "graphics/graphics_module.h"

namespace {

constexpr int32_t kUsualItalicAngle = -12;

// Angles of less than five degrees either way count as upright.
bool IsSlanted(int32_t angle) { return angle <= -5 || angle >= 5; }

// The slant that makes an upright face pass for an italic one.
int32_t SimulatedItalicAngle(int32_t angle) {
  // An angle of 0 means that none is known, so 0 gives -12, while -15 stays -15 and -3 gives 0.
  if (angle == 0) return kUsualItalicAngle;
  return IsSlanted(angle) ? angle : 0;
}

int32_t WeightOfStyle(uint32_t style) {
  // Tested before bold, so a style with both bits gets the heavier weight.
  if (style & (font_style::kExtraBold | font_style::kBlack)) return kBlackWeight;
  return style & font_style::kBold ? kBoldWeight : kNormalWeight;
}

// The name as it is searched: a TrueType font may be marked as vertical with an at sign.
CKV_ByteString WorkingName(const CKV_ByteString& name, bool truetype) {
  // "@Foo Bar" becomes "Foo Bar" with its space kept; without the sign, or in a font that is not
  // TrueType, spaces go and "Foo Bar" becomes "FooBar".
  return truetype && name.view().Left(1) == "@" ? name.Mid(1) : fonts::Without(name, " ");
}

}  // namespace

// One substitution: what was asked for, and what is being looked for at present.
struct CKV_FontMapper::Search : fonts::ParsedFontName {
  Search(const CKV_ByteString& name, bool truetype, uint32_t font_flags, int32_t given_weight,
         int32_t given_angle, int32_t code_page, CKV_SubstFont* subst)
      : ParsedFontName(fonts::ParseFontName(name, font_flags)),
        name(name),
        truetype(truetype),
        font_flags(font_flags),
        subst(subst) {
    // Without a complete descriptor the given weight and angle are ignored, and the request stays
    // normal and upright. A weight of 0 counts as not given.
    if (font_flags & font_flag::kCompleteDescriptor) {
      if (given_weight != 0) requested_weight = given_weight;
      italic_angle = requested_angle = given_angle;
    }
    // A style in the name beats the descriptor: a bold name with a normal weight is searched as
    // bold.
    weight = style != 0 ? WeightOfStyle(style) : requested_weight;
    italic = style & font_style::kItalic;
    // A known code page decides the charset even for a symbolic font. Standard fonts ignore the
    // symbolic flag and stay with the ANSI charset.
    if (code_page != 0) {
      charset = KV_CodePageToCharset(code_page);
    } else if (!IsStandard() && (font_flags & font_flag::kSymbolic)) {
      charset = kSymbolCharset;
    }
  }

  bool IsStandard() const { return standard_font != kNoStandardFont; }

  // The font exists, so its name alone gives its style.
  void AskForKnownFont() {
    italic_angle = 0;
    weight = WeightOfStyle(style);
    // A font reached through an alias is not marked as exact here, since its name differs from the
    // one asked for.
    if (!(subst->flags & CKV_SubstFont::kAlias)) subst->flags |= CKV_SubstFont::kExactMatch;
    if (!installed_family.IsEmpty()) family = installed_family;
    if (!IsStandard()) return;
    // The style picks the sibling, such as the bold one, so both the index and the family change.
    // For a standard font this replaces the installed family set above.
    standard_font = fonts::ApplyStyle(standard_font, style);
    family = fonts::StandardFontName(standard_font);
    subst->flags |= CKV_SubstFont::kBuiltin;
  }

  void AskForLookalike() {
    // The style is also noted for the CJK charsets, while the search keeps the weight and slant
    // taken from the name. SearchFallbacks turns to the descriptor's values later if no font is
    // found.
    if (IsCjkCharset(charset)) {
      subst->cjk_substitute = true;
      subst->cjk_weight = WeightOfStyle(style);
      subst->cjk_italic = italic;
    } else if (family == "MyriadPro") {
      // This family is looked for without the serif and variable-pitch bits, and keeps the weight
      // that its name gave.
      pitch_family &= ~(pitch_family::kRoman | pitch_family::kVariable);
    } else {
      UseRequestedStyle();
    }
    // Must come last, because UseRequestedStyle overwrites italic. The descriptor's flag suffices
    // even when its angle is 0.
    if ((font_flags & font_flag::kItalic) || IsSlanted(requested_angle)) italic = true;
  }

  void UseRequestedStyle() {
    weight = requested_weight;
    italic = requested_angle != 0;
  }

  void NoteSlantOf(FT_Face face) const {
    // A face that is italic by itself must not be slanted a second time.
    if (italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
      subst->italic_angle = SimulatedItalicAngle(italic_angle);
    }
  }

  // The name as it was asked for. The inherited family is rewritten during the search, and
  // FindInstalledFamily still needs the original for its second try.
  const CKV_ByteString name;
  const bool truetype;
  const uint32_t font_flags;
  CKV_SubstFont* const subst;
  // These two hold the descriptor's wishes, apart from weight and italic below, which start from
  // the style in the name and change as the search goes on.
  int32_t requested_weight = kNormalWeight;
  int32_t requested_angle = 0;

  // Empty as long as no installed font matches.
  CKV_ByteString installed_family;
  int32_t charset = kAnsiCharset;
  int32_t weight = kNormalWeight;
  bool italic = false;
  int32_t italic_angle = 0;
};

CKV_FontMapper::~CKV_FontMapper() {
  if (source_) source_->Release();
}

FT_Face CKV_FontMapper::FindSubstituteFont(const CKV_ByteString& face_name, bool truetype,
                                           uint32_t font_flags, int32_t weight,
                                           int32_t italic_angle, int32_t code_page,
                                           CKV_SubstFont* subst) {
  if (font_flags & font_flag::kFromCodePage) subst->flags |= CKV_SubstFont::kFromCodePage;
  const CKV_ByteString given_name = WorkingName(face_name, truetype);
  CKV_ByteString name = given_name;
  // This may rewrite the name in place to that of a standard font, so a difference from given_name
  // means that an alias was used.
  const KV_StandardFontIndex standard_font = KV_GetStandardFontName(name);
  if (name != given_name) subst->flags |= CKV_SubstFont::kAlias;
  // A TrueType font of this name goes through the normal search instead.
  if (standard_font == kSymbolFont && !truetype) {
    return UseSymbolFont(kSymbolFont, "Quarn Symbol", subst);
  }
  if (standard_font == kZapfDingbatsFont) {
    return UseSymbolFont(kZapfDingbatsFont, "Quarn Dingbats", subst);
  }

  Search search(name, truetype, font_flags, weight, italic_angle, code_page, subst);
  if (FT_Face face = UseFontFile(search)) return face;
  if (source_) return SearchSystemFonts(search);
  subst->flags |= CKV_SubstFont::kBuiltin;
  return UseBuiltinFont(search);
}

// For a standard text font subst is left as it is; otherwise it receives the slant, weight and
// family that the multiple-master face is to imitate.
FT_Face CKV_FontMapper::UseInternalSubst(CKV_SubstFont* subst, int32_t standard_font,
                                         int32_t italic_angle, int32_t weight,
                                         int32_t pitch_family) {
  if (standard_font >= 0 && standard_font < kStandardTextFontCount) {
    return GetBuiltinFace(standard_font);
  }
  subst->flags |= CKV_SubstFont::kMultipleMaster;
  subst->italic_angle = italic_angle;
  if (weight != 0) subst->weight = weight;
  const bool serif = pitch_family & pitch_family::kRoman;
  // The serif face gets four fifths of the weight, so 700 becomes 560. The product is taken in 64
  // bits because a large weight would overflow 32.
  if (serif) subst->weight = static_cast<int32_t>(int64_t{subst->weight} * 4 / 5);
  subst->family = serif ? "Quarn Serif" : "Quarn Sans";
  return GetBuiltinFace(serif ? kSerifMultipleMasterFont : kSansMultipleMasterFont);
}

FT_Face CKV_FontMapper::GetBuiltinFace(int32_t index) {
  // Held while the face is created, and InitFontLibrary takes the same lock again on the way, so
  // it must allow nesting.
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  KV_FacePtr& face = builtin_faces_[index];
  std::span<const uint8_t> data;
  if (!face && manager_->GetBuiltinFontData(index, &data)) {
    // The face is kept for the life of the mapper and is not counted. If it fails to open, the
    // slot stays null and the next call tries again.
    face = manager_->CreateMemoryFace(data, 0);
  }
  return face.get();
}

FT_Face CKV_FontMapper::UseSymbolFont(KV_StandardFontIndex index, const char* family,
                                      CKV_SubstFont* subst) {
  subst->family = family;
  subst->charset = kSymbolCharset;
  subst->flags |= CKV_SubstFont::kBuiltin;
  return GetBuiltinFace(index);
}

FT_Face CKV_FontMapper::UseFontFile(const Search& search) {
  // The face stays with the mapper's own record and does not enter the manager's cache, so
  // ReleaseFace ignores it.
  const CKV_FontFaceInfo* match = MatchFontFiles(search.weight, search.italic, search.charset,
                                                 search.pitch_family, search.family);
  if (!match) return nullptr;
  search.subst->family = match->name;
  search.subst->charset = search.charset;
  if (search.charset != kSymbolCharset) search.subst->flags |= CKV_SubstFont::kNonSymbol;
  search.subst->weight = search.weight;
  search.NoteSlantOf(match->face.get());
  return match->face.get();
}

FT_Face CKV_FontMapper::UseBuiltinFont(const Search& search) {
  return UseInternalSubst(search.subst, search.standard_font, search.italic_angle,
                          search.requested_weight, search.pitch_family);
}

FT_Face CKV_FontMapper::SearchSystemFonts(Search& search) {
  FindInstalledFamily(search);
  // Starts as the result of our own lookup. MapFont receives its address, and what it holds
  // afterwards decides the flag below.
  bool exact = !search.installed_family.IsEmpty();
  exact || search.IsStandard() ? search.AskForKnownFont() : search.AskForLookalike();
  // Checked after AskForKnownFont, which may have moved the index to a bold or italic sibling. An
  // override that cannot be opened lets the search go on among the installed fonts.
  if (search.IsStandard() && manager_->HasFontOverride(search.standard_font)) {
    if (FT_Face face = GetBuiltinFace(search.standard_font)) return face;
  }
  const KV_FontHandle handle = source_->MapFont(search.weight, search.italic, search.charset,
                                                search.pitch_family, search.family.c_str(), &exact);
  if (exact) search.subst->flags |= CKV_SubstFont::kExactMatch;
  return handle ? UseSystemFont(search, handle) : SearchFallbacks(search);
}

void CKV_FontMapper::FindInstalledFamily(Search& search) {
  // May rewrite the style along with the family, so it has to run before either AskFor method
  // reads them.
  search.family = KV_MapScriptOrAliasName(search.family, search.style);
  CKV_ByteString found = FindInstalledFont(KV_NormalizeFontName(search.family));
  // The installed "Symbol" is accepted only for a request of exactly that family, not through
  // another name or alias.
  if (found == "Symbol" && search.family != "Symbol") found.Empty();
  // The second try uses the name as given, unless it is the same text or contains a comma, as
  // "Foo,Bold" does.
  if (found.IsEmpty() && search.family != search.name && search.name.Find(',') < 0) {
    found = FindInstalledFont(KV_NormalizeFontName(search.name));
  }
  search.installed_family = found;
}

FT_Face CKV_FontMapper::SearchFallbacks(Search& search) {
  // The source had no match for the name's style, so the last attempts take the descriptor's
  // weight and slant.
  if (IsCjkCharset(search.charset)) search.UseRequestedStyle();
  CKV_ByteString family = search.installed_family;
  if (family.IsEmpty()) {
    if (search.charset == kSymbolCharset) {
      search.subst->flags |= CKV_SubstFont::kNonSymbol;
      // Starts again as a text font. With the symbolic flag cleared and no code page the charset
      // becomes ANSI, so this branch cannot be taken twice.
      return FindSubstituteFont(search.family, search.truetype,
                                search.font_flags & ~font_flag::kSymbolic, search.weight,
                                search.italic_angle, 0, search.subst);
    }
    if (search.charset == kAnsiCharset) {
      search.subst->flags |= CKV_SubstFont::kBuiltin;
    } else {
      // For other charsets a family that is known to cover the charset is better than a built-in
      // face.
      family = GetFirstFamily(search.charset);
    }
  }
  const KV_FontHandle handle = family.IsEmpty() ? nullptr : source_->GetFontByName(family.c_str());
  return handle ? UseSystemFont(search, handle) : UseBuiltinFont(search);
}

FT_Face CKV_FontMapper::UseSystemFont(const Search& search, KV_FontHandle handle) {
  // Gives the handle back on all paths. The face does not need it, because it reads from a copy of
  // the font's data.
  const fonts::SystemFont font(handle, {source_});
  CKV_SubstFont& subst = *search.subst;
  subst.attachment = source_->GetFontAttachment(handle);
  // The fallback, should the source fail to tell the name.
  CKV_ByteString face_name = search.family;
  source_->GetFaceName(handle, &face_name);
  int32_t charset = search.charset;
  if (charset == kDefaultCharset) source_->GetFontCharset(handle, &charset);

  // A size above 0 means that the font sits in a collection, whose file is then shared by all its
  // members in the cache.
  const uint32_t collection_size = source_->GetFontData(handle, sfnt::kCollectionTag, {});
  FT_Face face = collection_size > 0 ? LoadCollectionFace(handle, collection_size)
                                     : LoadFileFace(handle, face_name, search);
  if (!face) return nullptr;
  subst.family = face_name;
  subst.charset = charset;
  const int32_t own_weight = face->style_flags & FT_STYLE_FLAG_BOLD ? kBoldWeight : kNormalWeight;
  // Noted only when the face differs from the request; a bold face found for a bold request leaves
  // subst.weight alone.
  if (search.weight != own_weight) subst.weight = search.weight;
  search.NoteSlantOf(face);
  return face;
}

FT_Face CKV_FontMapper::LoadFileFace(KV_FontHandle font, const CKV_ByteString& face_name,
                                     const Search& search) {
  // The key joins the name that the font reports with the weight and slant that were searched, so
  // one file can be cached under several keys. A hit saves loading the file.
  if (FT_Face face = manager_->GetCachedFace(face_name, search.weight, search.italic)) return face;
  return manager_->AddCachedFace(face_name, search.weight, search.italic,
                                 fonts::LoadFontData(*source_, font, sfnt::kWholeFile),
                                 source_->GetFaceIndex(font));
}

FT_Face CKV_FontMapper::LoadCollectionFace(KV_FontHandle font, uint32_t collection_size) {
  // Zeroed, so that a collection shorter than this still gives a stable checksum. The sum of its
  // 256 words wraps around, which does no harm in a key.
  uint8_t start[1024] = {};
  source_->GetFontData(font, sfnt::kCollectionTag, start);
  uint32_t checksum = 0;
  for (size_t i = 0; i < sizeof start; i += sizeof checksum)
    checksum += LoadLE<uint32_t>(start + i);

  // For the whole file GDI counts from the font's own header to the end, so the difference is the
  // header's offset: 100000 - 99968 = 32. KV_GetTTCFaceIndex turns that into an index.
  const uint32_t offset = collection_size - source_->GetFontData(font, sfnt::kWholeFile, {});
  if (FT_Face face = manager_->GetCachedTTCFace(collection_size, checksum, offset)) return face;
  return manager_->AddCachedTTCFace(
      checksum, fonts::LoadFontData(*source_, font, sfnt::kCollectionTag), offset);
}

void CKV_FontMapper::SetSystemFontInfo(IKV_SystemFontInfo* source) {
  // Setting the same source again must not release it, as it would stay in use.
  if (!source || source == source_) return;
  if (source_) source_->Release();
  source_ = source;
}

void CKV_FontMapper::LoadInstalledFonts() {
  const CKV_ScopedLock lock(mutex());
  // Without a source the flag stays false, so that one set later is still listed.
  if (!source_ || installed_fonts_loaded_) return;
  source_->EnumFontList(this);
  installed_fonts_loaded_ = true;
}

void CKV_FontMapper::AddInstalledFont(const CKV_ByteString& family, int32_t charset) {
  if (!source_) return;
  // Comes before the test for repeats, because a family is listed again for its further charsets
  // and each of those needs its first family.
  if (GetFirstFamily(charset).IsEmpty() && !first_families_.Append({charset, family})) return;
  // Comparing with the last entry suffices for repeats that arrive one after another.
  if (!installed_fonts_.empty() && installed_fonts_.back().family == family) return;

  bool exact = false;
  fonts::SystemFont font(source_->GetFontByName(family.c_str()), {source_});
  // Some families cannot be opened by name; the nearest match then supplies the names.
  if (!font) font.reset(source_->MapFont(0, false, kDefaultCharset, 0, family.c_str(), &exact));
  if (!font) return;

  const CKV_ByteString postscript_name = GetPostScriptName(font.get());
  // Colons enclose each alias, so ":Foo:" is not found inside ":FooSans:". A PostScript name
  // Foo-Regular and a face name "Foo Sans" give ":Foo-Regular::FooSans:".
  CKV_ByteString aliases = ":" + (postscript_name.IsEmpty() ? family : postscript_name) + ":";
  for (const CKV_ByteString& name : GetFaceNames(font.get())) {
    const CKV_ByteString alias = ":" + fonts::Without(name, " ") + ":";
    if (!fonts::Contains(aliases, alias)) aliases += alias;
  }
  // Without memory the family counts as not installed.
  std::ignore = installed_fonts_.Append(
      {family, aliases, KV_NormalizeFontName(family), KV_NormalizeFontName(aliases)});
}

CKV_ByteString CKV_FontMapper::FindInstalledFont(const CKV_ByteString& normal_name) {
  LoadInstalledFonts();
  // An empty name would be searched as "::", which also stands between two neighbouring aliases.
  if (normal_name.IsEmpty()) return {};
  const CKV_ByteString alias = ":" + normal_name + ":";
  // Backwards, so that the last family listed wins when several share a name.
  for (size_t i = installed_fonts_.size(); i-- > 0;) {
    const InstalledFont& font = installed_fonts_[i];
    if (font.normal_family == normal_name || fonts::Contains(font.normal_aliases, alias)) {
      return font.family;
    }
  }
  return {};
}

// An empty answer also tells AddInstalledFont that the charset is new, which keeps the list to the
// first family of a charset.
CKV_ByteString CKV_FontMapper::GetFirstFamily(int32_t charset) const {
  for (const FirstFamily& first : first_families_) {
    if (first.charset == charset) return first.family;
  }
  return {};
}

// Needs a source to be set, as GetFaceNames does; AddInstalledFont checks for one before it calls
// them.
CKV_ByteString CKV_FontMapper::GetPostScriptName(KV_FontHandle font) {
  return KV_GetMacRomanName(fonts::LoadFontData(*source_, font, FourCC("name")),
                            sfnt::kPostScriptName);
}

HeapVector<CKV_ByteString> CKV_FontMapper::GetFaceNames(KV_FontHandle font) {
  return fonts::GetLocalFaceNames(*source_, font);
}
