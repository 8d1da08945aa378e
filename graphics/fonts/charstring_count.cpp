#include "graphics/fonts/charstring_count.h"

namespace fonts::charstrings {

std::optional<Operand> ReadNumber(ByteReader& in, uint8_t b0, bool type1) {
  if (b0 >= 32 && b0 <= 246) return Operand{true, b0 - 139};
  if (b0 >= 247 && b0 <= 254) {
    const auto b1 = in.U8();
    if (!b1) return std::nullopt;
    const int32_t magnitude = (b0 - 247 + (b0 >= 251 ? -4 : 0)) * 256 + *b1 + 108;
    return Operand{true, b0 < 251 ? magnitude : -magnitude};
  }
  if (b0 == 28 && !type1) {
    const auto value = in.I16BE();
    if (!value) return std::nullopt;
    return Operand{true, *value};
  }
  if (b0 == 255) {
    // A fixed-point number in Type 2, which names no subroutine in a real font; a long integer in
    // Type 1, which the engine takes as one when it is small.
    const auto value = in.I32BE();
    if (!value) return std::nullopt;
    constexpr int32_t kLargestPlainInteger = 32000;
    if (!type1 || *value > kLargestPlainInteger || *value < -kLargestPlainInteger) return Operand{};
    return Operand{true, *value};
  }
  return std::nullopt;
}

}  // namespace fonts::charstrings
