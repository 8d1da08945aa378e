/*
 * Decodes names in one pass; the result is never longer than the input, so its length is room
 * enough.
 */
#include "pdf/objects/syntax.h"

CKV_ByteString PDF_DecodeName(CKV_ByteStringView name) {
  CKV_ByteString decoded;
  char* text = name.IsEmpty() ? nullptr : decoded.GetBuffer(name.GetLength());
  if (!text) return decoded;
  int32_t length = 0;
  for (int32_t i = 0; i < name.GetLength(); ++i) {
    int32_t byte = name[i];
    // "A#42" becomes "AB", while "A#4" keeps its "#" for want of a second digit.
    if (byte == '#' && name.GetLength() - i > 2) {
      byte = PDF_HexDigitValue(name[i + 1]) * 16 + PDF_HexDigitValue(name[i + 2]);
      i += 2;
    }
    text[length++] = static_cast<char>(byte);
  }
  decoded.ReleaseBuffer(length);
  return decoded;
}
