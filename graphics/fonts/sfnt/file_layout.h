// The headers of sfnt font files and collections (OpenType, "The OpenType Font File").
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/numeric.h"

namespace sfnt {

// A collection's header is followed by the 32-bit offset of each font's header.
inline constexpr uint32_t kCollectionTag = FourCC("ttcf");
inline constexpr size_t kCollectionHeaderSize = 12;
inline constexpr size_t kFontCountOffset = 8;

// A font's header is followed by its table records.
inline constexpr size_t kFontHeaderSize = 12;
inline constexpr size_t kTableCountOffset = 4;
inline constexpr size_t kTableRecordSize = 16;

// In place of a table's tag, for the font engine and for a system font source.
inline constexpr uint32_t kWholeFile = 0;

inline constexpr uint32_t kPostWithoutNames = 0x00030000;  // a version of the 'post' table

enum PlatformId : uint16_t { kUnicodePlatform, kMacPlatform, kIsoPlatform, kWindowsPlatform };

enum WindowsEncodingId : uint16_t {
  kWindowsSymbol = 0,
  kWindowsUnicodeBmp = 1,
  kWindowsShiftJis = 2,
  kWindowsUnicodeFull = 10,
};

enum NameId : uint16_t {
  kFamilyName = 1,
  kStyleName = 2,
  kUniqueName = 3,
  kPostScriptName = 6,
  kTypographicFamilyName = 16,
  kTypographicStyleName = 17,
  kWwsFamilyName = 21,
  kWwsStyleName = 22,
};

}  // namespace sfnt
