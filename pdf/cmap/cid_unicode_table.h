// The text of the CIDs of one character collection.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/memory/memory.h"
#include "core/strings/wide_string.h"
#include "pdf/cmap/builtin_cmaps.h"
#include "pdf/cmap/collections.h"
#include "pdf/cmap/map_blobs.h"

class CPDF_CMapManager;

class CPDF_CIDUnicodeTable : public CKV_Object {
 public:
  // What built-in data has for a CID whose text is several units.
  static constexpr char16_t kSeveralUnits = 0xFFFF;

  // Null only when memory runs out.
  static std::unique_ptr<CPDF_CIDUnicodeTable> Create(CPDF_CMapManager& manager,
                                                      PDF_CharacterCollection collection,
                                                      bool prompt);

  // Replaces the contents by the built-in data or, without that, by the package's.
  void LoadCollection(CPDF_CMapManager& manager, PDF_CharacterCollection collection, bool prompt);

  bool HasData() const { return !builtin_unicodes_.empty() || blob_.IsLoaded(); }

  // 0 when the CID has no text.
  uint32_t UnicodeOfCID(uint16_t cid) const;

  // Only built-in data has these: texts of several units, and second choices.
  bool AppendUnitsOfCID(uint32_t cid, CKV_WideString& text) const;
  char16_t PairedUnicodeOfCID(uint16_t cid) const;

 private:
  PDF_CharacterCollection collection_ = PDF_CharacterCollection::kUnknown;
  std::span<const char16_t> builtin_unicodes_;
  std::span<const PDF_CIDUnicodePair> pairs_;
  PDF_CIDTextMap texts_;
  PDF_CJKPackageBlob blob_;
};
