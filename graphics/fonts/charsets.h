// Windows charsets, and the code pages and OS/2 code-page bits that go with them.
#pragma once

#include <cstdint>

inline constexpr int32_t kAnsiCharset = 0;
inline constexpr int32_t kDefaultCharset = 1;
inline constexpr int32_t kSymbolCharset = 2;
inline constexpr int32_t kJapaneseCharset = 128;
inline constexpr int32_t kKoreanCharset = 129;
inline constexpr int32_t kSimplifiedChineseCharset = 134;
inline constexpr int32_t kTraditionalChineseCharset = 136;

constexpr bool IsCjkCharset(int32_t charset) {
  return charset == kJapaneseCharset || charset == kKoreanCharset ||
         charset == kSimplifiedChineseCharset || charset == kTraditionalChineseCharset;
}

// 0xFFFF for an unknown charset.
uint16_t KV_CharsetToCodePage(int32_t charset);

// kDefaultCharset for an unknown code page.
uint8_t KV_CodePageToCharset(int32_t code_page);

// Bits of ulCodePageRange1 in the OS/2 table.
namespace code_page_bit {
inline constexpr uint32_t kLatin1 = 1u << 0;
inline constexpr uint32_t kLatin2 = 1u << 1;
inline constexpr uint32_t kCyrillic = 1u << 2;
inline constexpr uint32_t kGreek = 1u << 3;
inline constexpr uint32_t kTurkish = 1u << 4;
inline constexpr uint32_t kHebrew = 1u << 5;
inline constexpr uint32_t kArabic = 1u << 6;
inline constexpr uint32_t kBaltic = 1u << 7;
inline constexpr uint32_t kThai = 1u << 16;
inline constexpr uint32_t kJapanese = 1u << 17;
inline constexpr uint32_t kSimplifiedChinese = 1u << 18;
inline constexpr uint32_t kKorean = 1u << 19;
inline constexpr uint32_t kTraditionalChinese = 1u << 20;
inline constexpr uint32_t kJohab = 1u << 21;
inline constexpr uint32_t kSymbol = 1u << 31;

// The font mapper counts Johab as Korean, and uses its bit for every charset without one.
inline constexpr uint32_t kOther = kJohab;
}  // namespace code_page_bit

// The bit by which the font mapper matches a charset with a font file.
uint32_t KV_CharsetToBit(int32_t charset);
