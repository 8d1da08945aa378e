#include "pdf/cmap/cid_unicode_table.h"

#include "core/charset/unicode.h"
#include "core/strings/byte_string.h"
#include "pdf/cmap/cmap_manager.h"
#include "pdf/cmap/range_search.h"

std::unique_ptr<CPDF_CIDUnicodeTable> CPDF_CIDUnicodeTable::Create(
    CPDF_CMapManager& manager, PDF_CharacterCollection collection, bool prompt) {
  auto table = std::make_unique<CPDF_CIDUnicodeTable>();
  if (table) table->LoadCollection(manager, collection, prompt);
  return table;
}

void CPDF_CIDUnicodeTable::LoadCollection(CPDF_CMapManager& manager,
                                          PDF_CharacterCollection collection, bool prompt) {
  collection_ = collection;
  builtin_unicodes_ = PDF_GetBuiltinCIDUnicode(collection);
  pairs_ = PDF_GetBuiltinCIDUnicodePairs(collection);
  texts_.RemoveAll();
  PDF_CollectBuiltinCIDUnits(collection, texts_);
  if (!builtin_unicodes_.empty() || collection == PDF_CharacterCollection::kUnknown) return;

  const char* ordering = PDF_CollectionOrderingNames[static_cast<size_t>(collection) - 1];
  if (PDF_CJKPackage* package = manager.OpenCJKPackage(prompt))
    blob_.Load(*package, CKV_ByteString("CIDInfo_", ordering));
}

uint32_t CPDF_CIDUnicodeTable::UnicodeOfCID(uint16_t cid) const {
  if (collection_ == PDF_CharacterCollection::kUCS) return cid;
  if (cid >= builtin_unicodes_.size()) return blob_.ValueOfCID(cid);
  const char16_t unit = builtin_unicodes_[cid];
  if (unit != 0 && unit != kSeveralUnits) return unit;

  const CKV_WideString* text = texts_.Find(cid);
  if (!text || text->GetLength() < 2) return unit;
  const char16_t high = (*text)[0], low = (*text)[1];
  return IsHighSurrogate(high) && IsLowSurrogate(low) ? CombineSurrogates(high, low) : unit;
}

bool CPDF_CIDUnicodeTable::AppendUnitsOfCID(uint32_t cid, CKV_WideString& text) const {
  const CKV_WideString* units = texts_.Find(cid);
  if (units) text += *units;
  return units != nullptr;
}

char16_t CPDF_CIDUnicodeTable::PairedUnicodeOfCID(uint16_t cid) const {
  const PDF_CIDUnicodePair* pair = pdf::FindRange(
      pairs_, cid,
      [](const PDF_CIDUnicodePair& row, uint32_t key) { return uint32_t{row.cid} <=> key; });
  return pair ? pair->unicode : 0;
}
