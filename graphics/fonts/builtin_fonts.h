// The font programs inside the library: stand-ins for the standard 14 fonts, and two
// multiple-master fonts (axes: weight, width) that imitate any font that cannot be found.
#pragma once

#include <cstdint>
#include <span>

// Within each text family the order is regular, bold, bold italic, italic.
enum KV_StandardFontIndex : int32_t {
  kNoStandardFont = -1,
  kCourierFont,
  kCourierBoldFont,
  kCourierBoldObliqueFont,
  kCourierObliqueFont,
  kHelveticaFont,
  kHelveticaBoldFont,
  kHelveticaBoldObliqueFont,
  kHelveticaObliqueFont,
  kTimesRomanFont,
  kTimesBoldFont,
  kTimesBoldItalicFont,
  kTimesItalicFont,
  kSymbolFont,
  kZapfDingbatsFont,
};

inline constexpr int32_t kStandardTextFontCount = 12;
inline constexpr int32_t kStandardFontCount = 14;
inline constexpr int32_t kSerifMultipleMasterFont = 14;
inline constexpr int32_t kSansMultipleMasterFont = 15;
inline constexpr int32_t kBuiltinFontCount = 16;

// False for an index that names no built-in font.
bool KV_GetBuiltinFontData(int32_t index, std::span<const uint8_t>* data);
