#include "core/strings/wide_string.h"

#include <algorithm>

#include "core/charset/char_map.h"
#include "core/strings/byte_string.h"

CKV_WideString CKV_WideString::FromLocal(const char* text, int32_t length) {
  CKV_WideString wide;
  wide.ConvertFrom(CKV_ByteString(text, length));
  return wide;
}

void CKV_WideString::ConvertFrom(const CKV_ByteString& bytes, const CKV_CharMap* map) {
  *this = (map ? map : KV_GetCharMapByCodePage(kSystemCodePage))->GetWideString(bytes);
}

// The old room, grown by half as often as it takes.
int64_t CKV_WideString::GrownCapacity(int64_t needed) const {
  if (needed <= GetCapacity()) return GetCapacity();  // The block was only shared, not full.
  int64_t capacity = std::max(GetCapacity(), 2);
  do {
    capacity += capacity / 2;
  } while (capacity < needed);
  return capacity;
}
