// Readers of the 'name' table of an sfnt font. They accept any bytes.
#pragma once

#include <cstdint>
#include <span>

#include "core/memory/heap_vector.h"
#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"

// The unconverted bytes of the first Macintosh Roman record with that name ID.
CKV_ByteString KV_GetMacRomanName(std::span<const uint8_t> table, uint16_t name_id);

// Appends the family and PostScript names, of every platform, that the list does not hold yet.
void KV_GetNameTableNames(std::span<const uint8_t> table, HeapVector<CKV_WideString>* names);

namespace fonts {

// The name as UTF-8, from the best record with that ID: English where the font has it.
CKV_ByteString GetPreferredName(std::span<const uint8_t> table, uint16_t name_id);

}  // namespace fonts
