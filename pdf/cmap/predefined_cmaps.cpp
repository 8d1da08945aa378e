/*
 * Holds, as compile-time data, what can be told of a predefined CMap from its name: the
 * collection, the coding and the way its strings are cut into codes. The lookup takes off the
 * writing-mode suffix and compares the rest with the table. The ranges in a row are spans over the
 * arrays above it, and the answer is a pointer into the table, so nothing is allocated and the
 * result stays valid throughout.
 */
#include "pdf/cmap/predefined_cmaps.h"

namespace {

using enum PDF_CodeScheme;
using enum PDF_CMapCoding;
using enum PDF_CharacterCollection;

constexpr PDF_CodeSpaceRange Range(size_t size, uint32_t low, uint32_t high) {
  PDF_CodeSpaceRange range = {size};
  // Takes bytes off the low end, so the last byte of the code is filled first. Range(2, 0x8140,
  // 0xFEFE) has the low bytes 81 40 and the high bytes FE FE.
  for (size_t i = size; i-- > 0; low >>= 8, high >>= 8) {
    range.low[i] = static_cast<uint8_t>(low);
    range.high[i] = static_cast<uint8_t>(high);
  }
  return range;
}

// One array for each pair of bounds, with static storage, so that the spans in the table have
// something lasting to point to.
template <uint8_t kFirst, uint8_t kLast>
constexpr std::array<PDF_CodeSpaceRange, 1> kLeads = {Range(1, kFirst, kLast)};
// The gap matters: bytes 0xA0 to 0xDF are codes of their own and must not draw in the byte after
// them.
constexpr std::array kShiftJisLeads = {Range(1, 0x81, 0x9F), Range(1, 0xE0, 0xFC)};
constexpr std::array kEucJpLeads = {Range(1, 0x8E, 0x8E), Range(1, 0xA1, 0xFE)};

// The first byte alone cannot tell four bytes from two. The second does: 30 to 39 begins a
// four-byte code, 40 to FE ends a two-byte one.
constexpr std::array kGb18030 = {Range(1, 0x00, 0x7F), Range(4, 0x81308130, 0xFE39FE39),
                                 Range(2, 0x8140, 0xFEFE)};
// After 8E, a second byte of A1, A2 or A3 makes a code of four bytes. 8E is in no other range
// here.
constexpr std::array kEucTw = {Range(1, 0x00, 0x80), Range(4, 0x8EA1A1A1, 0x8EA1FEFE),
                               Range(4, 0x8EA2A1A1, 0x8EA2FEFE), Range(4, 0x8EA3A1A1, 0x8EA3FEFE),
                               Range(2, 0xA1A1, 0xFEFE)};
// The first byte settles the length: E3 81 82 is one code of three bytes, since E3 lies within E0
// to EF and the others within 80 to BF.
constexpr std::array kUtf8 = {Range(1, 0x00, 0x7E), Range(2, 0xC080, 0xDFBF),
                              Range(3, 0xE08080, 0xEFBFBF), Range(4, 0xF0808080, 0xF7BFBFBF)};
// A high surrogate, first byte D8 to DB, takes the low surrogate with it as one four-byte code.
constexpr std::array kUtf16 = {Range(2, 0x0000, 0xD7FF), Range(4, 0xD800DC00, 0xDBFFDFFF),
                               Range(2, 0xE000, 0xFFFF)};
constexpr std::array kUtf32 = {Range(4, 0x00000000, 0x0010FFFF)};

// A row without a scheme has two-byte codes. Names are compared whole, so the order of the rows
// does not matter, and names that begin alike, such as GBK-EUC and GBK2K, do not interfere.
constexpr PDF_CMapFamily PDF_CMapPrefixTable[] = {
    {"Adobe-CNS1-6", kCNS1, kBig5},
    {"Adobe-GB1-5", kGB1, kGB},
    {"Adobe-Japan1-7", kJapan1, kShiftJIS},
    {"GBT-EUC", kGB1, kGB, kLeadBytes, kLeads<0xA1, 0xFE>},
    {"GB-EUC", kGB1, kGB, kLeadBytes, kLeads<0xA1, 0xFE>},
    {"GBpc-EUC", kGB1, kGB, kLeadBytes, kLeads<0xA1, 0xFC>},
    {"GBK-EUC", kGB1, kGB, kLeadBytes, kLeads<0x81, 0xFE>},
    {"GBKp-EUC", kGB1, kGB, kLeadBytes, kLeads<0x81, 0xFE>},
    {"GBK2K-EUC", kGB1, kGB, kLeadBytes, kLeads<0x81, 0xFE>},
    {"GBK2K", kGB1, kGB, kRanges, kGb18030},
    {"UniGB-UCS2", kGB1, kUCS2},
    {"UniGB-UTF16", kGB1, kUTF16, kRanges, kUtf16},
    {"B5pc", kCNS1, kBig5, kLeadBytes, kLeads<0xA1, 0xFC>},
    {"CNS-EUC", kCNS1, kBig5, kRanges, kEucTw},
    {"HKscs-B5", kCNS1, kBig5, kLeadBytes, kLeads<0x87, 0xFE>},
    {"ETen-B5", kCNS1, kBig5, kLeadBytes, kLeads<0xA1, 0xFE>},
    {"ETenms-B5", kCNS1, kBig5, kLeadBytes, kLeads<0xA1, 0xFE>},
    {"ETHK-B5", kCNS1, kBig5, kLeadBytes, kLeads<0x87, 0xFE>},
    {"HKdla-B5", kCNS1, kBig5, kLeadBytes, kLeads<0xA1, 0xFE>},
    {"HKdlb-B5", kCNS1, kBig5, kLeadBytes, kLeads<0x8E, 0xFE>},
    {"HKgccs-B5", kCNS1, kBig5, kLeadBytes, kLeads<0x8A, 0xFE>},
    {"HKm314-B5", kCNS1, kBig5, kLeadBytes, kLeads<0xA1, 0xFE>},
    {"HKm471-B5", kCNS1, kBig5, kLeadBytes, kLeads<0xA1, 0xFE>},
    {"UniCNS-UCS2", kCNS1, kUCS2},
    {"UniCNS-UTF16", kCNS1, kUTF16, kRanges, kUtf16},
    {"83pv-RKSJ", kJapan1, kShiftJIS, kLeadBytes, kShiftJisLeads},
    {"90ms-RKSJ", kJapan1, kShiftJIS, kLeadBytes, kShiftJisLeads},
    {"90msp-RKSJ", kJapan1, kShiftJIS, kLeadBytes, kShiftJisLeads},
    {"90pv-RKSJ", kJapan1, kShiftJIS, kLeadBytes, kShiftJisLeads},
    {"Add-RKSJ", kJapan1, kShiftJIS, kLeadBytes, kShiftJisLeads},
    {"EUC", kJapan1, kShiftJIS, kLeadBytes, kEucJpLeads},
    {"H", kJapan1, kShiftJIS},
    {"V", kJapan1, kShiftJIS},
    {"Ext-RKSJ", kJapan1, kShiftJIS, kLeadBytes, kShiftJisLeads},
    {"UniJIS-UCS2", kJapan1, kUCS2},
    {"UniJIS-UCS2-HW", kJapan1, kUCS2},
    {"UniJIS-UTF16", kJapan1, kUTF16, kRanges, kUtf16},
    {"Adobe-Korea1-2", kKorea1, kKorean},
    {"KSC-EUC", kKorea1, kKorean, kLeadBytes, kLeads<0xA1, 0xFE>},
    {"KSCms-UHC", kKorea1, kKorean, kLeadBytes, kLeads<0x81, 0xFE>},
    {"KSCms-UHC-HW", kKorea1, kKorean, kLeadBytes, kLeads<0x81, 0xFE>},
    {"KSCpc-EUC", kKorea1, kKorean, kLeadBytes, kLeads<0xA1, 0xFD>},
    {"UniKS-UCS2", kKorea1, kUCS2},
    {"UniKS-UTF16", kKorea1, kUTF16, kRanges, kUtf16},
    {"UniJIS-UTF8", kJapan1, kShiftJIS, kRanges, kUtf8},
    {"UniJIS-UTF32", kJapan1, kShiftJIS, kRanges, kUtf32},
    {"UniJIS2004-UTF8", kJapan1, kShiftJIS, kRanges, kUtf8},
    {"UniJIS2004-UTF16", kJapan1, kShiftJIS, kRanges, kUtf16},
    {"UniJIS2004-UTF32", kJapan1, kShiftJIS, kRanges, kUtf32},
    {"UniJISX0213-UTF32", kJapan1, kShiftJIS, kRanges, kUtf32},
    {"UniJISX02132004-UTF32", kJapan1, kShiftJIS, kRanges, kUtf32},
};

}  // namespace

const PDF_CMapFamily* pdf::FindCMapFamily(CKV_ByteStringView cmap_name) {
  constexpr int32_t kSuffixLength = 2;
  const int32_t length = cmap_name.GetLength();
  // "GBK-EUC-H" becomes "GBK-EUC", while "H" and "V" are too short to be cut and match their own
  // rows. The two characters are dropped without a look at what they are. A leading slash is not
  // removed, so the name must come without it.
  const auto name = cmap_name.Left(length > kSuffixLength ? length - kSuffixLength : length);
  for (const PDF_CMapFamily& family : PDF_CMapPrefixTable) {
    if (name == family.name) return &family;
  }
  return nullptr;
}
