// Converts whole strings between a byte code page and UTF-16.
#pragma once

#include <cstdint>

#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"

// The system's default code page. It alone is converted by the platform; the others use the core's
// own tables and give the same text on every machine.
inline constexpr int32_t kSystemCodePage = 0;

// A character without a mapping becomes '?'. A conversion that fails gives the empty string.
class CKV_CharMap {
 public:
  constexpr CKV_CharMap(int32_t code_page) : code_page_(code_page) {}

  CKV_WideString GetWideString(CKV_ByteStringView bytes) const;
  CKV_ByteString GetByteString(CKV_WideStringView text) const;
  int32_t GetCodePage() const { return code_page_; }

 private:
  int32_t code_page_;
};

// The map of 0, 874, 932, 936, 949, 950 or 1250 to 1258, otherwise null. The map of 1258 has no
// table, so that all its conversions fail.
const CKV_CharMap* KV_GetCharMapByCodePage(int32_t code_page);
