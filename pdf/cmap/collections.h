// The character collections that CIDs belong to, and the text encodings of predefined CMaps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/charset/char_map.h"
#include "core/charset/code_page.h"
#include "core/strings/string_view.h"

enum class PDF_CharacterCollection : int32_t { kUnknown, kGB1, kCNS1, kJapan1, kKorea1, kUCS };

inline constexpr size_t kCollectionCount = 6;

// From kGB1 on.
inline constexpr std::array<const char*, kCollectionCount - 1> PDF_CollectionOrderingNames = {
    "GB1", "CNS1", "Japan1", "Korea1", "UCS"};

// The first five after kNone are in the order of their collections.
enum class PDF_CMapCoding : int32_t { kNone, kGB, kBig5, kShiftJIS, kKorean, kUCS2, kCID, kUTF16 };

constexpr PDF_CharacterCollection PDF_CollectionFromOrdering(CKV_ByteStringView ordering) {
  for (size_t i = 0; i < PDF_CollectionOrderingNames.size(); ++i) {
    if (ordering == PDF_CollectionOrderingNames[i])
      return static_cast<PDF_CharacterCollection>(i + 1);
  }
  return PDF_CharacterCollection::kUnknown;
}

namespace pdf {

constexpr bool IsCJK(PDF_CharacterCollection collection) {
  return collection >= PDF_CharacterCollection::kGB1 &&
         collection <= PDF_CharacterCollection::kKorea1;
}

constexpr PDF_CMapCoding NativeCoding(PDF_CharacterCollection collection) {
  return static_cast<PDF_CMapCoding>(collection);
}

constexpr int32_t CodePageOf(PDF_CMapCoding coding) {
  constexpr int32_t kCodePages[] = {
      kSystemCodePage, 936, 950, 932, 949, kCodePageUtf16LE, kSystemCodePage, kSystemCodePage};
  return kCodePages[static_cast<size_t>(coding)];
}

}  // namespace pdf
