// Single characters in a Windows code page, by the platform's converters. A code is one byte or,
// with the first in its high half, two.
#pragma once

#include <cstdint>

#include "core/strings/string_view.h"

namespace pdf {

// 0 unless the bytes are exactly one character.
char16_t DecodeCodePageCharacter(int32_t code_page, CKV_ByteStringView bytes);

// 0 when the code page lacks the character.
uint16_t EncodeCodePageCharacter(int32_t code_page, char16_t character);

// The code that the first two bytes make.
inline uint16_t CodeOfBytes(CKV_ByteStringView bytes) {
  uint16_t code = 0;
  for (const uint8_t byte : bytes.Left(2)) code = static_cast<uint16_t>(code << 8 | byte);
  return code;
}

}  // namespace pdf
