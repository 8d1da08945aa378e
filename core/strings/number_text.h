// Numbers as short text and back. The decimal point is '.' in every locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/strings/string_view.h"

// Flags of KV_FormatIntegerToBuffer.
inline constexpr uint32_t kFormatSigned = 1;
inline constexpr uint32_t kFormatHex = 2;
inline constexpr uint32_t kFormatUpperCase = 4;

// The room that the two writers need. They answer the length, and write no terminator.
inline constexpr size_t kNumberTextSize = 32;

int32_t KV_FormatIntegerToBuffer(char* buffer, int32_t value, uint32_t flags);

// About six significant digits without trailing zeros: at most six decimals, and three above 10.
// The magnitude saturates at 2147483647. `force_fraction` adds ".0" to whole numbers other than 0.
int32_t KV_FormatFloatToBuffer(float value, char* buffer, bool force_fraction);

// The parsers read as far as the text is a number, and answer 0 when it is none.

// An optional sign and digits, wrapping in 32 bits. Null is 0.
int32_t KV_ParseInt(const char* text);

// Signs, of which the first counts, then digits with an optional point. There is no exponent.
float KV_StringToFloat(CKV_ByteStringView text);

// An optional sign and digits. A magnitude above the int64 maximum gives 0.
int64_t StringToInt64(CKV_ByteStringView text);

// Text with a '.' anywhere is stored as a float. Other text is stored as an int64 when
// `value_size` is 8, and otherwise as the low 32 bits of one.
void KV_StringToNumber(CKV_ByteStringView text, bool& is_integer, void* value,
                       int32_t value_size = 4);

// A number in the form that content streams mostly write, read in one pass: an optional sign and
// up to 9 digits, or an optional sign, up to 7 digits, a point and up to 10 digits.
struct KV_ShortNumber {
  bool is_integer = false;
  int32_t integer = 0;
  float real = 0;
};

// How many bytes at the start of `text` make such a number, or 0 when they make none. When they are
// all of `text`, the number is what KV_StringToNumber gives for it, to the bit. A caller checks
// what follows: "1.5.2" answers 3, and its general reading differs.
size_t KV_ReadShortNumber(std::span<const uint8_t> text, KV_ShortNumber& number);
