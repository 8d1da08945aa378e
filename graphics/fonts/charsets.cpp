/*
 * Looks charsets up in one constant table, scanned row by row, to answer with a code page or a
 * code-page bit, and scans the same table by code page for the way back. No code page occurs
 * twice, so each listed charset survives the round trip.
 */
#include "graphics/fonts/charsets.h"

namespace {

struct Charset {
  uint8_t charset;
  uint16_t code_page;
  // Rows that give no bit take this one: charset 130 yields code page 1361 and bit 21.
  uint32_t bit = code_page_bit::kOther;
};

// clang-format off
constexpr Charset kCharsets[] = {
    {0, 1252}, {1, 0}, {2, 42, code_page_bit::kSymbol},
    {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002}, {83, 10005},
    {84, 10004}, {85, 10006}, {86, 10081}, {87, 10021}, {88, 10029}, {89, 10007},
    {128, 932, code_page_bit::kJapanese},
    {129, 949, code_page_bit::kKorean},
    {130, 1361},
    {134, 936, code_page_bit::kSimplifiedChinese},
    {136, 950, code_page_bit::kTraditionalChinese},
    {161, 1253, code_page_bit::kGreek},
    {162, 1254, code_page_bit::kTurkish},
    {163, 1258},
    {177, 1255, code_page_bit::kHebrew},
    {178, 1256, code_page_bit::kArabic},
    {186, 1257, code_page_bit::kBaltic},
    {204, 1251},
    {222, 874, code_page_bit::kThai},
    {238, 1250, code_page_bit::kLatin2},
    {254, 437}, {255, 850},
};
// clang-format on

Charset FindCharset(int32_t charset) {
  for (const Charset& row : kCharsets) {
    // Compared as int, so 256 matches no row instead of wrapping to 0.
    if (row.charset == charset) return row;
  }
  return {.charset = kDefaultCharset, .code_page = 0xFFFF};
}

}  // namespace

uint16_t KV_CharsetToCodePage(int32_t charset) { return FindCharset(charset).code_page; }

uint8_t KV_CodePageToCharset(int32_t code_page) {
  for (const Charset& row : kCharsets) {
    if (row.code_page == code_page) return row.charset;
  }
  return kDefaultCharset;
}

uint32_t KV_CharsetToBit(int32_t charset) { return FindCharset(charset).bit; }
