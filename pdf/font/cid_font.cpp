#include "pdf/font/cid_font.h"

#include "graphics/graphics_module.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/font/cjk_fallback_face.h"
#include "pdf/font/faces.h"
#include "pdf/font/font_globals.h"
#include "pdf/font/font_program.h"
#include "pdf/font/gsub_table.h"
#include "pdf/objects/objects.h"
#include "pdf/objects/stream_accessor.h"

namespace {

const CPDF_CMapTable* FindCMap(CKV_ByteStringView name, bool prompt) {
  CPDF_FontGlobals* globals = PDF_GetFontGlobals();
  return globals ? globals->cmap_manager().FindCMapByName(name, prompt) : nullptr;
}

const CPDF_CIDUnicodeTable* FindUnicodeTable(PDF_CharacterCollection collection, bool prompt) {
  CPDF_FontGlobals* globals = PDF_GetFontGlobals();
  return globals ? globals->cmap_manager().GetCIDUnicodeTable(collection, prompt) : nullptr;
}

bool IsCourierStd(CKV_ByteStringView name) {
  return name == "CourierStd" || name == "CourierStd-Bold" || name == "CourierStd-BoldOblique" ||
         name == "CourierStd-Oblique";
}

}  // namespace

CPDF_CIDFont::CPDF_CIDFont() : CPDF_Font(PDF_FontType::kCID) {}

CPDF_CIDFont::~CPDF_CIDFont() = default;

bool CPDF_CIDFont::LoadFont() {
  if (dictionary()->GetStringView("Subtype") == "TrueType") return LoadTrueTypeAsCID();

  const CPDF_Array* descendants = dictionary()->GetArray("DescendantFonts");
  if (!descendants || descendants->size() != 1 || !descendants->GetDictAt(0)) return false;
  const CPDF_Dictionary& descendant = *descendants->GetDictAt(0);
  base_font_ = descendant.GetString("BaseFont");
  courier_std_ = IsCourierStd(base_font_);
  cid_font_type0_ = descendant.GetStringView("Subtype") == "CIDFontType0";
  if (const CPDF_Dictionary* descriptor = descendant.GetDict("FontDescriptor"))
    LoadFontDescriptor(*descriptor);

  if (!LoadCMap()) return false;
  LoadCollection(descendant);
  IsEmbedded() ? SelectEmbeddedCharmap() : LoadSubstituteFace();
  if (IsEmbedded() || HasSubstituteFlag(CKV_SubstFont::kExactMatch)) LoadCIDToGIDMap(descendant);

  default_width_ = static_cast<int16_t>(descendant.GetInteger("DW", default_width_));
  if (const CPDF_Array* widths = descendant.GetArray("W"))
    widths_ = PDF_LoadCIDWidths(document(), *widths, 1);
  if (IsVerticalWriting()) LoadVerticalMetrics(descendant);
  KeepCharmap();
  CheckFontMetrics();
  return true;
}

// In a bare CFF font, unlike an OpenType one, FreeType takes a CID for a glyph index.
bool CPDF_CIDFont::WantsBareCff(const CPDF_Dictionary& descriptor) const {
  return cid_font_type0_ || !descriptor.KeyExist("FontFile2");
}

bool CPDF_CIDFont::LoadTrueTypeAsCID() {
  if (const CPDF_Dictionary* descriptor = dictionary()->GetDict("FontDescriptor"))
    LoadFontDescriptor(*descriptor);
  collection_ = PDF_CharacterCollection::kGB1;
  cmap_ = FindCMap("GBK-EUC-H", /*prompt=*/false);
  if (!cmap_) return false;
  unicode_table_ = FindUnicodeTable(collection_, /*prompt=*/false);
  half_width_ascii_ = true;
  IsEmbedded() ? LoadCIDToGIDMap(*dictionary()) : LoadSubstituteFace();
  KeepCharmap();
  CheckFontMetrics();
  return true;
}

void CPDF_CIDFont::KeepCharmap() {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  if (font_.face()) charmap_ = font_.face()->charmap;
}

bool CPDF_CIDFont::LoadCMap() {
  const CPDF_Object* encoding = dictionary()->GetElementValue("Encoding");
  if (const auto* name = PDF_Cast<CPDF_Name>(encoding)) {
    cmap_ = FindCMap(name->value(), /*prompt=*/IsEmbedded() && cid_font_type0_);
  } else if (const auto* stream = PDF_Cast<CPDF_Stream>(encoding)) {
    own_cmap_ = LoadEmbeddedCMap(*stream);
    cmap_ = own_cmap_.get();
  }
  return cmap_ != nullptr;
}

// The fonts of a document that name one map share its data.
PDF_Shared<CPDF_StreamAccessor> CPDF_CIDFont::LoadCIDToGIDStream(const CPDF_Stream& stream) const {
  const auto decode = [&] {
    PDF_Shared<CPDF_StreamAccessor> map = PDF_MakeShared<CPDF_StreamAccessor>();
    if (map) map->LoadAllData(&stream);
    return map;
  };
  CPDF_DocPageData* page_data = PDF_GetPageData(document());
  if (!page_data || stream.object_number() == 0) return decode();
  return page_data->cid_to_gid_maps().Get(&stream, decode);
}

// The fonts of a document that name one CMap stream share what it says.
PDF_Shared<CPDF_CMapTable> CPDF_CIDFont::LoadEmbeddedCMap(const CPDF_Stream& stream) const {
  const auto parse = [&] {
    PDF_Shared<CPDF_CMapTable> cmap = PDF_MakeShared<CPDF_CMapTable>();
    return cmap && cmap->LoadFromStream(&stream) ? cmap : nullptr;
  };
  CPDF_DocPageData* page_data = PDF_GetPageData(document());
  if (!page_data || stream.object_number() == 0) return parse();
  return page_data->embedded_cmaps().Get(&stream, parse);
}

void CPDF_CIDFont::LoadCollection(const CPDF_Dictionary& descendant) {
  collection_ = cmap_->collection();
  const CPDF_Dictionary* info = descendant.GetDict("CIDSystemInfo");
  if (collection_ == PDF_CharacterCollection::kUnknown && info)
    collection_ = PDF_CollectionFromOrdering(info->GetStringView("Ordering"));

  const bool identity = cmap_->coding() == PDF_CMapCoding::kCID;
  if (collection_ != PDF_CharacterCollection::kUnknown) {
    const bool prompt = !IsEmbedded() && (identity || descendant.KeyExist("W"));
    unicode_table_ = FindUnicodeTable(collection_, prompt);
  } else if (identity) {
    flags_ |= kIdentityCIDsFlag;
  }
}

void CPDF_CIDFont::SelectEmbeddedCharmap() {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  if (cid_font_type0_) {
    SelectUnicodeCharmap();
    return;
  }
  if (PDF_SharedFace* shared = shared_face()) {
    shared->SelectCharmapByCoding(cmap_->coding());
  } else {
    PDF_SelectCharmapByCoding(font_.face(), cmap_->coding());
  }
}

void CPDF_CIDFont::LoadSubstituteFace() {
  constexpr int32_t kCJKItalicAngle = -12;
  LoadSubstitute({.name = base_font_,
                  .truetype = !cid_font_type0_,
                  .vertical = IsVerticalWriting(),
                  .flags = flags_ | font_flag::kAdjustByCodePage,
                  .weight = SaturatingMultiply(stem_v_, 5),
                  .italic_angle = italic_angle_,
                  .code_page = pdf::CodePageOf(pdf::NativeCoding(collection_))});
  if (font_.subst_font() && font_.subst_font()->cjk_italic) italic_angle_ = kCJKItalicAngle;
  if (pdf::IsCJK(collection_)) {
    fallback_ = std::make_unique<CPDF_CJKFallbackFace>(
        *this, flags_, SaturatingMultiply(stem_v_, 4), italic_angle_);
  }
}

void CPDF_CIDFont::LoadCIDToGIDMap(const CPDF_Dictionary& dictionary) {
  if (const CPDF_Stream* stream = dictionary.GetStream("CIDToGIDMap")) {
    cid_to_gid_ = LoadCIDToGIDStream(*stream);
  } else {
    identity_gids_ = dictionary.GetStringView("CIDToGIDMap") == "Identity" &&
                     collection_ == PDF_CharacterCollection::kUnknown;
  }
}

void CPDF_CIDFont::LoadVerticalMetrics(const CPDF_Dictionary& descendant) {
  if (const CPDF_Array* widths = descendant.GetArray("W2"))
    vertical_widths_ = PDF_LoadCIDWidths(document(), *widths, 3);
  if (const CPDF_Array* defaults = descendant.GetArray("DW2")) {
    default_vertical_origin_ = static_cast<int16_t>(defaults->GetIntegerAt(0));
    default_vertical_advance_ = static_cast<int16_t>(defaults->GetIntegerAt(1));
  }
}

bool CPDF_CIDFont::IsVerticalWriting() const { return cmap_ && cmap_->vertical(); }

uint32_t CPDF_CIDFont::NextCharCode(std::span<const uint8_t> bytes, size_t& position) const {
  return cmap_->ReadCharCode(bytes, position);
}

size_t CPDF_CIDFont::CountCharCodes(std::span<const uint8_t> bytes) const {
  return cmap_->CountCharCodes(bytes);
}

size_t CPDF_CIDFont::AppendCharCode(PDF_CharCodeBytes& out, uint32_t code) const {
  return cmap_->WriteCharCode(out, code);
}

size_t CPDF_CIDFont::CharCodeSize(uint32_t code) const { return cmap_->CharCodeLength(code); }

uint16_t CPDF_CIDFont::CIDOfCharCode(uint32_t code) const { return cmap_->CIDOfCharCode(code); }
