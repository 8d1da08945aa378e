// The predefined encodings of simple fonts (ISO 32000-1, Annex D).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/strings/byte_string.h"

enum class PDF_FontEncoding : uint32_t {
  kBuiltin,  // the font program's own; it has no tables here
  kWinAnsi,
  kMacRoman,
  kMacExpert,
  kStandard,
  kSymbol,
  kZapfDingbats,
  kPdfDoc,
  kSymbolCharmap,  // Symbol as a symbol charmap has it; it has no names
};

inline constexpr size_t kSimpleCodeCount = 256;

// By code; 0 where there is none.
using PDF_UnicodeTable = std::array<char16_t, kSimpleCodeCount>;

const PDF_UnicodeTable* PDF_GetEncodingUnicodeTable(PDF_FontEncoding encoding);

// Null for a code without a glyph.
const char* PDF_GetEncodingGlyphName(PDF_FontEncoding encoding, uint8_t code);

// The code's name in `differences`, which is empty or indexed by code, else in the encoding.
const char* PDF_GlyphNameOfCode(PDF_FontEncoding encoding,
                                std::span<const CKV_ByteString> differences, uint32_t code);

// Leaves `encoding` alone for a name that selects none, as "StandardEncoding" does.
bool PDF_ParseBaseEncodingName(CKV_ByteStringView name, PDF_FontEncoding& encoding);

// The first code that has the low 16 bits of the value, or kNoCharCode.
uint32_t PDF_FindCodeInTable(const PDF_UnicodeTable& table, uint32_t unicode);

// Both take an FT_Encoding, and answer 0 for an unknown one or when they find nothing.
uint32_t PDF_GetCharCodeByEncodingTag(uint32_t tag, uint32_t unicode);
char16_t PDF_GetUnicodeByEncodingTag(uint32_t tag, uint32_t code);
