// A CMap: cuts the bytes of a string into char codes and maps each to a CID (ISO 32000-1, 9.7.5).
#pragma once

#include <bitset>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "core/strings/byte_string.h"
#include "pdf/cmap/code_space.h"
#include "pdf/cmap/collections.h"
#include "pdf/shared_cache.h"

class CPDF_CMapManager;
class CPDF_Stream;
struct PDF_BuiltinCMap;
struct PDF_CMapFamily;

// Consecutive CIDs for consecutive codes that reach above 0xFFFF.
struct PDF_ExtendedCIDRange {
  uint32_t first_code;
  uint16_t first_cid;
  uint16_t last_offset;  // the number of codes less one
};

// Where the range lies from the code: equal when it holds it.
std::strong_ordering PDF_CompareExtendedCIDRange(const PDF_ExtendedCIDRange& range, uint32_t code);

// A table that could not be loaded still works: it maps each code to its low 16 bits.
class CPDF_CMapTable : public CKV_Object {
 public:
  // The name may have its slash. Null only when memory runs out.
  static std::unique_ptr<CPDF_CMapTable> CreateByName(CPDF_CMapManager& manager,
                                                      CKV_ByteStringView name, bool prompt);

  // Replaces the contents by a predefined CMap. With `prompt`, the host may be asked for the CJK
  // data package.
  bool LoadByName(CPDF_CMapManager& manager, CKV_ByteString name, bool prompt);

  // These two are for a new table.
  bool LoadFromStream(const CPDF_Stream* stream);
  void ParseText(std::span<const uint8_t> text);

  const CKV_ByteString& name() const { return name_; }
  bool vertical() const { return vertical_; }
  PDF_CharacterCollection collection() const { return collection_; }
  PDF_CMapCoding coding() const { return coding_; }
  PDF_CodeScheme scheme() const { return scheme_; }

  // Whether the table was loaded by its name, with success.
  bool predefined() const { return predefined_; }
  bool HasDirectTable() const { return !direct_cids_.empty(); }

  // The position never passes the end. A two-byte code that lacks its second byte reads it as 0;
  // with ranges, an incomplete code is 0, as is one that belongs to none.
  uint32_t ReadCharCode(std::span<const uint8_t> bytes, size_t& position) const;
  size_t CountCharCodes(std::span<const uint8_t> bytes) const;
  size_t CharCodeLength(uint32_t code) const;
  size_t WriteCharCode(PDF_CharCodeBytes& out, uint32_t code) const;

  // 0 for a code that is not mapped.
  uint16_t CIDOfCharCode(uint32_t code) const;

 private:
  friend class CPDF_CMapTextParser;

  static constexpr uint32_t kDirectCodeCount = 0x10000;

  // The tables whose base CMap is being loaded, innermost first.
  struct Chain;

  bool Load(CPDF_CMapManager& manager, bool prompt, const Chain* users);
  bool AdoptFamily(const PDF_CMapFamily& family);
  bool LoadFromPackage(CPDF_CMapManager& manager, bool prompt, const Chain* users);
  uint32_t ReadCodeByRanges(std::span<const uint8_t> bytes, size_t& position) const;
  uint16_t ExtendedCID(uint32_t code) const;

  CKV_ByteString name_;
  bool vertical_ = false;
  bool predefined_ = false;
  PDF_CharacterCollection collection_ = PDF_CharacterCollection::kUnknown;
  PDF_CMapCoding coding_ = PDF_CMapCoding::kNone;

  PDF_CodeScheme scheme_ = PDF_CodeScheme::kTwoBytes;
  std::bitset<256> lead_bytes_;
  HeapArray<PDF_CodeSpaceRange> code_space_;  // empty unless the scheme is kRanges

  HeapArray<uint16_t> direct_cids_;
  HeapVector<PDF_ExtendedCIDRange> extended_cids_;  // by first code
  const PDF_BuiltinCMap* builtin_ = nullptr;
  std::unique_ptr<CPDF_CMapTable> base_;
};
