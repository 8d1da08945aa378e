// Reads the text of a ToUnicode CMap (ISO 32000-1, 9.10.3).
#pragma once

#include <cstdint>
#include <span>

#include "core/strings/wide_string.h"
#include "pdf/cmap/words.h"
#include "pdf/font/unicode_map.h"

namespace pdf {

// Only a CID font's map takes codes of more than one byte. A malformed entry leaves the map empty.
CPDF_FontUnicodeMap ParseUnicodeMap(std::span<const uint8_t> text, bool cid);

}  // namespace pdf

// Whether the word has angle brackets with something between them.
bool PDF_IsHexStringWord(CKV_ByteStringView word);

// The code that a word of a map's entry stands for: read as a CMap reads its numbers, so that
// white space inside a hexadecimal string is passed over as ISO 32000-1 (7.3.4.3) has it.
inline uint32_t PDF_ParseCMapCode(CKV_ByteStringView word) { return PDF_CMapWordValue(word); }

// Four digits make a unit, and fewer are dropped. A space after a unit of 0 ends the text.
CKV_WideString PDF_HexWordToText(CKV_ByteStringView word);

// Adds one to the text, as to a big-endian number that grows when it overflows.
CKV_WideString PDF_IncrementText(CKV_WideString text);
