/*
 * Decides how many bytes a char code takes, by testing each byte against the bounds at its own
 * place in a range. The same prefix count serves both directions: matching bytes as they are read
 * from a string, and finding the length in which a known code is written. Ranges parsed from CMap
 * text come in the same form.
 */
#include "pdf/cmap/code_space.h"

#include "core/numeric.h"
#include "pdf/cmap/words.h"

namespace {

// The range has at least as many bytes.
size_t CountLeadingMatches(std::span<const uint8_t> bytes, const PDF_CodeSpaceRange& range) {
  size_t count = 0;
  while (count < bytes.size() && bytes[count] >= range.low[count] &&
         bytes[count] <= range.high[count]) {
    ++count;
  }
  return count;
}

PDF_CharCodeBytes ReadBound(CKV_ByteStringView word, size_t size) {
  PDF_CharCodeBytes bytes = {};
  pdf::HexDigits digits(word);
  // Two digits fill a byte, the high one first. For a size of 2, "<814>" gives 81 40.
  for (size_t i = 0; i < 2 * size; ++i)
    bytes[i / 2] = static_cast<uint8_t>(bytes[i / 2] << 4 | digits.Next().value_or(0));
  return bytes;
}

}  // namespace

PDF_CodeSpaceMatch PDF_MatchCodeSpace(std::span<const uint8_t> bytes,
                                      std::span<const PDF_CodeSpaceRange> ranges) {
  using enum PDF_CodeSpaceMatch;
  bool begins_longer_code = false;
  PDF_CodeSpaceMatch last_partial_match = kNone;
  for (const PDF_CodeSpaceRange& range : ranges) {
    if (range.size < bytes.size()) continue;
    const size_t matches = CountLeadingMatches(bytes, range);
    if (matches == range.size) return kComplete;
    if (matches == bytes.size()) begins_longer_code = true;
    if (matches > 0) last_partial_match = range.size == bytes.size() ? kComplete : kNeedsMore;
  }
  // A range that all the bytes fit so far outranks one that only their beginning fits. With ranges
  // 81308130-FE39FE39 and 8140-FEFE, the bytes 81 30 need more, while 81 20 fit neither and are
  // complete at the length of the last range listed.
  return begins_longer_code ? kNeedsMore : last_partial_match;
}

size_t PDF_CodeLengthInRanges(uint32_t code, std::span<const PDF_CodeSpaceRange> ranges) {
  PDF_CharCodeBytes bytes;
  StoreBE<uint32_t>(bytes.data(), code & 0xFFFF);
  size_t length = 1;
  for (const PDF_CodeSpaceRange& range : ranges) {
    if (range.size > length &&
        CountLeadingMatches(std::span(bytes).last(range.size), range) == range.size) {
      length = range.size;
    }
  }
  return length;
}

bool PDF_ParseCodeSpaceRange(PDF_CodeSpaceRange& range, CKV_ByteStringView low,
                             CKV_ByteStringView high) {
  const size_t size = pdf::HexDigits(low).Count() / 2;
  // The size must be checked before ReadBound, which writes that many bytes into a fixed array.
  if (!low.AsStd().starts_with('<') || size > kMaxCharCodeSize) return false;
  range = {size, ReadBound(low, size), ReadBound(high, size)};
  return true;
}
