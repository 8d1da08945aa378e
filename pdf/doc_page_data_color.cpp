// The page data's colour spaces, patterns and ICC profiles.

#include <array>

#include "core/crypto/sha1.h"
#include "pdf/colorspace/color_space_loader.h"
#include "pdf/colorspace/icc_profile_record.h"
#include "pdf/colorspace/pattern.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/objects.h"
#include "pdf/objects/stream_accessor.h"
#include "pdf/shared_cache.h"

namespace {

// An array of one element stands for that element. Null when there is no end to that.
const CPDF_Object* Unwrap(const CPDF_Object* object) {
  constexpr int kMaxWrappers = 64;
  for (int i = 0; i <= kMaxWrappers; ++i) {
    const auto* array = PDF_Cast<CPDF_Array>(object);
    if (!array || array->size() > 1) return object;
    object = array->GetDirectAt(0);
  }
  return nullptr;
}

// ISO 32000-1, 8.6.5.6.
const CPDF_Object* FindDefaultSpace(const CPDF_Dictionary& spaces, PDF_ColorSpaceFamily family) {
  switch (family) {
    case PDF_ColorSpaceFamily::kDeviceGray: return spaces.GetElementValue("DefaultGray");
    case PDF_ColorSpaceFamily::kDeviceRgb: return spaces.GetElementValue("DefaultRGB");
    case PDF_ColorSpaceFamily::kDeviceCmyk: return spaces.GetElementValue("DefaultCMYK");
    default: return nullptr;
  }
}

std::unique_ptr<CPDF_Pattern> NewPattern(CPDF_Document* document, const CPDF_Object* object,
                                         bool for_shading_operator,
                                         const CKV_Matrix* parent_matrix) {
  const CPDF_Dictionary* dictionary = object->GetDict();
  const PDF_PatternType type{dictionary ? dictionary->GetInteger("PatternType") : 0};
  if (for_shading_operator || type == PDF_PatternType::kShading) {
    return std::make_unique<CPDF_ShadingPattern>(document, object, for_shading_operator,
                                                 parent_matrix);
  }
  if (type != PDF_PatternType::kTiling) return nullptr;
  return std::make_unique<CPDF_TilingPattern>(document, object, parent_matrix);
}

// The digest of the data, and then the component count.
std::array<uint8_t, kSHA1DigestSize + 1> ProfileKey(std::span<const uint8_t> profile,
                                                    int32_t components) {
  std::array<uint8_t, kSHA1DigestSize + 1> key;
  KV_SHA1Digest(profile, std::span(key).first<kSHA1DigestSize>());
  key.back() = static_cast<uint8_t>(components);
  return key;
}

}  // namespace

CPDF_ColorSpace* CPDF_DocPageData::GetColorSpace(const CPDF_Object* object,
                                                 const CPDF_Dictionary* resources) {
  object = Unwrap(object);
  if (const auto* name = PDF_Cast<CPDF_Name>(object))
    return GetNamedColorSpace(name->value(), resources);
  const auto* array = PDF_Cast<CPDF_Array>(object);
  if (!array || pdf::ClosesColorSpaceCycle(array)) return nullptr;
  return color_spaces_.Get(
      array, [&] { return PDF_OwnedColorSpace(PDF_LoadColorSpace(document_, array)); });
}

CPDF_ColorSpace* CPDF_DocPageData::GetNamedColorSpace(CKV_ByteStringView name,
                                                      const CPDF_Dictionary* resources) {
  CPDF_ColorSpace* stock = PDF_GetStockColorSpaceByName(name);
  const CPDF_Dictionary* spaces = resources ? resources->GetDict("ColorSpace") : nullptr;
  if (!spaces) return stock;
  if (!stock) return GetColorSpace(spaces->GetElementValue(name));

  const CPDF_Object* replacement = FindDefaultSpace(*spaces, stock->family());
  if (const auto* holder = PDF_Cast<CPDF_Dictionary>(replacement)) {
    const CPDF_Object* held = holder->GetElementValue("ColorSpace");
    return held ? GetColorSpace(held) : stock;
  }
  CPDF_ColorSpace* space = GetColorSpace(replacement);
  if (!space) return stock;
  if (space->component_count() == stock->component_count()) return space;
  ReleaseColorSpace(space->source_object());
  return stock;
}

CPDF_ColorSpace* CPDF_DocPageData::GetCopiedColorSpace(const CPDF_Object* source_object) {
  return color_spaces_.Retain(color_spaces_.Find(source_object));
}

PDF_CacheEntry<CPDF_ColorSpace>* CPDF_DocPageData::FindColorSpaceEntry(
    const CPDF_Object* source_object) {
  return color_spaces_.Find(source_object);
}

void CPDF_DocPageData::ReleaseColorSpace(const CPDF_Object* source_object) {
  color_spaces_.Release(color_spaces_.Find(source_object));
}

CPDF_Pattern* CPDF_DocPageData::GetPattern(const CPDF_Object* object, bool for_shading_operator,
                                           const CKV_Matrix* parent_matrix) {
  if (!object) return nullptr;
  // A direct object in a document object is known by where it stands, which lives as long as the
  // document. One that lies outside may die before the cache, so it is copied into the document.
  if (!PDF_LivesWithDocument(*object)) {
    PDF_Owned<> copy = object->Clone();
    object = copy.get();
    if (document_->objects().AddIndirectObject(std::move(copy)) == kInvalidObjectNumber)
      return nullptr;
  }
  return patterns_.Get(
      object, [&] { return NewPattern(document_, object, for_shading_operator, parent_matrix); });
}

PDF_CacheEntry<CPDF_Pattern>* CPDF_DocPageData::FindPatternEntry(const CPDF_Object* source_object) {
  return patterns_.Find(source_object);
}

void CPDF_DocPageData::ReleasePattern(const CPDF_Object* source_object) {
  patterns_.Release(patterns_.Find(source_object));
}

PDF_IccProfileRecord* CPDF_DocPageData::GetIccProfile(const CPDF_Stream* stream,
                                                      int32_t components) {
  if (!stream) return nullptr;
  const CKV_ScopedLock lock(icc_profiles_.mutex());
  if (auto* record = icc_profiles_.Retain(icc_profiles_.Find(stream))) return record;

  CPDF_StreamAccessor profile;
  PDF_LoadIccProfile(stream, profile);
  const auto key = ProfileKey(profile.span(), components);
  const CPDF_Stream** twin = icc_streams_by_digest_.FindOrInsert(CKV_ByteStringView(key));
  if (!twin) return nullptr;
  if (auto* record = icc_profiles_.Retain(icc_profiles_.Find(*twin))) return record;

  *twin = stream;
  return icc_profiles_.Get(
      stream, [&] { return std::make_unique<PDF_IccProfileRecord>(profile.span(), components); });
}

void CPDF_DocPageData::ReleaseIccProfile(const CPDF_Stream* stream,
                                         const PDF_IccProfileRecord* record) {
  if (!record) return;
  const CKV_ScopedLock lock(icc_profiles_.mutex());
  PDF_CacheEntry<PDF_IccProfileRecord>* entry = icc_profiles_.Find(stream);
  if (!entry || entry->object != record)
    entry = icc_profiles_.FindIf([record](const auto& cached) { return &cached == record; });
  icc_profiles_.Release(entry);
}

CPDF_ColorSpace* PDF_GetColorSpace(CPDF_Document* document, const CPDF_Object* object,
                                   const CPDF_Dictionary* resources) {
  CPDF_DocPageData* page_data = PDF_GetPageData(document);
  return page_data ? page_data->GetColorSpace(object, resources) : nullptr;
}

void PDF_ReleaseDocColorSpace(CPDF_Document* document, const CPDF_Object* source_object) {
  if (CPDF_DocPageData* page_data = PDF_GetPageData(document))
    page_data->ReleaseColorSpace(source_object);
}

CPDF_Pattern* PDF_GetPattern(CPDF_Document* document, const CPDF_Object* object,
                             bool for_shading_operator, const CKV_Matrix* parent_matrix) {
  CPDF_DocPageData* page_data = PDF_GetPageData(document);
  return page_data ? page_data->GetPattern(object, for_shading_operator, parent_matrix) : nullptr;
}

PDF_IccProfileRecord* PDF_GetIccProfile(CPDF_Document* document, const CPDF_Stream* stream,
                                        int32_t components) {
  CPDF_DocPageData* page_data = PDF_GetPageData(document);
  return page_data ? page_data->GetIccProfile(stream, components) : nullptr;
}
