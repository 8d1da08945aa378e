#include "pdf/objects/scalars.h"

#include <bit>

#include "core/strings/number_text.h"

CPDF_Number::CPDF_Number(bool is_integer, uint32_t bits)
    : CPDF_Object(kType),
      is_integer_(is_integer),
      real_(is_integer ? 0 : std::bit_cast<float>(bits)),
      integer_(is_integer ? static_cast<int32_t>(bits) : 0) {}

CPDF_Number::CPDF_Number(CKV_ByteStringView text) : CPDF_Object(kType) {
  uint8_t value[sizeof integer_] = {};
  KV_StringToNumber(text, is_integer_, value, sizeof value);
  if (is_integer_) {
    KV_MemCopy(&integer_, value, sizeof integer_);
  } else {
    KV_MemCopy(&real_, value, sizeof real_);
  }
}

CKV_ByteString CPDF_Number::GetString() const {
  return is_integer_ ? CKV_ByteString::FormatInteger(GetInteger(), kFormatSigned)
                     : CKV_ByteString::FormatFloat(real_, force_fraction_);
}

PDF_Owned<CPDF_Name> PDF_NewName(CKV_ByteStringView text) {
  CKV_ByteString copy(text);
  if (copy.GetLength() != text.GetLength()) return nullptr;
  return PDF_New<CPDF_Name>(std::move(copy));
}
