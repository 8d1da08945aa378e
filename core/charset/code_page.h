// Conversion between UTF-16 and UTF-8, UTF-16 bytes or a code page for which the core has a table.
// It allocates nothing and does not depend on the platform.
//
// On entry `*src_length` is the length of the input and `*dst_length` the room of the output; on
// return they are what was consumed and what was produced. A character is converted whole or not at
// all. Without an output, or with no room, the result is only measured.
#pragma once

#include <cstdint>

inline constexpr uint32_t kCodePageUtf16LE = 1200;
inline constexpr uint32_t kCodePageUtf16BE = 1201;
inline constexpr uint32_t kCodePageUtf8 = 65001;

// The converters' results.
inline constexpr int32_t kConversionDone = 1;      // The input has ended, or the output is full.
inline constexpr int32_t kConversionStopped = 0;   // At a character without a mapping.
inline constexpr int32_t kConversionRefused = -1;  // A missing argument or an unknown code page.

// A character without a mapping becomes '?', unless `stop_on_invalid` is set. Only the low 16 bits
// of the code page count.
int32_t KV_CodePageToWide(uint32_t code_page, const uint8_t* src, int32_t* src_length,
                          char16_t* dst, int32_t* dst_length, bool stop_on_invalid = false);
int32_t KV_WideToCodePage(uint32_t code_page, const char16_t* src, int32_t* src_length,
                          uint8_t* dst, int32_t* dst_length, bool stop_on_invalid = false);

// As lenient as Utf8Sequence, and ends at a byte that is invalid even so. An unfinished sequence or
// a value above U+10FFFF is dropped, and its bytes do not count as consumed.
int32_t KV_UTF8ToWide(const uint8_t* src, int32_t* src_length, char16_t* dst, int32_t* dst_length);

// A lone surrogate is written as three bytes.
int32_t KV_WideToUTF8(const char16_t* src, int32_t* src_length, uint8_t* dst, int32_t* dst_length);

// Swap the two bytes of each unit. A negative count means up to the terminator.
void KV_SwapBytes16(char16_t* text, int32_t count);
void KV_CopySwapBytes16(const char16_t* src, char16_t* dst, int32_t count);
