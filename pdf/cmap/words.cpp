#include "pdf/cmap/words.h"

#include "core/strings/ascii.h"

uint32_t PDF_CMapWordValue(CKV_ByteStringView word) {
  uint32_t value = 0;
  // At most one of the two loops finds digits.
  for (pdf::HexDigits digits(word); const auto digit = digits.Next();) value = value * 16 + *digit;
  for (const uint8_t byte : word) {
    if (!IsAsciiDigit(byte)) break;
    value = value * 10 + (byte - '0');
  }
  return value;
}
