// The values of the words that CMaps and ToUnicode maps are written in.
#pragma once

#include <cstdint>
#include <optional>

#include "core/strings/string_view.h"
#include "pdf/objects/syntax.h"

namespace pdf {

// The digits of a hexadecimal string, up to the first byte that is neither one nor white space. A
// word that does not begin with "<" has none.
class HexDigits {
 public:
  explicit HexDigits(CKV_ByteStringView word)
      : rest_(word.AsStd().starts_with('<') ? word.Mid(1) : CKV_ByteStringView()) {}

  std::optional<uint8_t> Next() {
    for (passed_space_ = false; !rest_.IsEmpty() && PDF_IsWhiteSpace(rest_[0]);)
      passed_space_ |= Take() == ' ';
    if (rest_.IsEmpty() || !PDF_IsHexDigit(rest_[0])) return std::nullopt;
    return static_cast<uint8_t>(PDF_HexDigitValue(Take()));
  }

  // Whether a space stood before the digit just read.
  bool passed_space() const { return passed_space_; }

  // Reads the remaining digits to count them.
  int32_t Count() {
    int32_t count = 0;
    while (Next()) ++count;
    return count;
  }

 private:
  uint8_t Take() {
    const uint8_t byte = rest_[0];
    rest_ = rest_.Mid(1);
    return byte;
  }

  CKV_ByteStringView rest_;
  bool passed_space_ = false;
};

}  // namespace pdf

// The low 32 bits of a hexadecimal string, or of the decimal digits that a word begins with.
uint32_t PDF_CMapWordValue(CKV_ByteStringView word);

// A string without its brackets.
inline CKV_ByteStringView PDF_CMapWordString(CKV_ByteStringView word) {
  return word.Mid(1, word.GetLength() - 2);
}
