/*
 * Builds Huffman tables from ready lines or from a table segment, and decodes numbers with them.
 * Both ways of building meet in JBig2_HuffmanCodeTable_FromLines, which copies the lines and
 * assigns codes from their prefix lengths. Decoding turns a code into a line index and tells the
 * special lines by their distance from the end, so the parser must append them in a fixed order.
 */
#include "jbig2/huffman_table.h"

#include <utility>

namespace {

// The RANGELEN of the two open-ended lines, and the most that any line may have.
constexpr uint8_t kFullRange = 32;

}  // namespace

std::optional<CJBig2_HuffmanCodeTable> JBig2_HuffmanCodeTable_FromLines(
    CJBig2_Module* module, std::span<const JBig2_StandardTableLine> lines, bool HTOOB) {
  jbig2::Array<JBig2_StandardTableLine> own_lines(module);
  jbig2::Array<uint8_t> lengths(module);
  if (!own_lines.Assign(lines) || !lengths.Resize(lines.size())) return std::nullopt;
  // Lengths keep the order of the lines, so the index that the prefix code yields also selects the
  // line.
  std::ranges::transform(lines, lengths.begin(), &JBig2_StandardTableLine::PREFLEN);
  auto code = jbig2::PrefixCode::Assign(module, lengths);
  if (!code) return std::nullopt;
  return CJBig2_HuffmanCodeTable{HTOOB, std::move(own_lines), std::move(*code)};
}

bool JBig2_ParseTableSegment(CJBig2_DataReader& reader,
                             jbig2::Array<JBig2_StandardTableLine>& lines, bool& HTOOB) {
  uint8_t flags = 0;
  int32_t HTLOW = 0, HTHIGH = 0;
  if (!reader.bytes().ReadBE(flags, HTLOW, HTHIGH) || HTHIGH < HTLOW) return false;
  HTOOB = jbig2::Bit(flags, 0);
  // Both widths are stored less 1. Flags of 0x35 mean an out-of-band line, HTPS 3 and HTRS 4.
  const uint32_t HTPS = jbig2::Bits(flags, 1, 3) + 1;
  const uint32_t HTRS = jbig2::Bits(flags, 4, 3) + 1;
  const auto read = [&](uint32_t bits) {
    return static_cast<uint8_t>(JBig2_ReadBits(reader, bits));
  };

  // 64 bits, as a line may add 2^32.
  int64_t low = HTLOW;
  do {
    // A line may cover just one value, so a wide range could take billions of turns; this test
    // bounds them by the data.
    if (reader.BitsLeft() == 0) return false;
    // Braces evaluate from left to right, which reads the prefix length before the range length.
    const JBig2_StandardTableLine line{read(HTPS), read(HTRS), static_cast<int32_t>(low)};
    if (line.RANGELEN > kFullRange || !lines.Append(line)) return false;
    low += int64_t{1} << line.RANGELEN;
  } while (low < HTHIGH);

  // The lower line counts down from HTLOW - 1, the upper one up from HTHIGH.
  return lines.Append({read(HTPS), kFullRange, static_cast<int32_t>(int64_t{HTLOW} - 1)}) &&
         lines.Append({read(HTPS), kFullRange, HTHIGH}) &&
         (!HTOOB || lines.Append({.PREFLEN = read(HTPS)}));
}

std::optional<CJBig2_HuffmanCodeTable> JBig2_HuffmanCodeTable_FromSegment(
    CJBig2_Module* module, CJBig2_DataReader& reader) {
  jbig2::Array<JBig2_StandardTableLine> lines(module);
  bool HTOOB = false;
  if (!JBig2_ParseTableSegment(reader, lines, HTOOB)) return std::nullopt;
  return JBig2_HuffmanCodeTable_FromLines(module, lines, HTOOB);
}

JBig2_ValueResult JBig2_DecodeHuffmanValue(CJBig2_HuffmanReader& reader,
                                           const CJBig2_HuffmanCodeTable& table, int32_t& value) {
  const auto index = table.code.Read(reader.data);
  if (!index) return JBig2_ValueResult::kNoData;
  // Of 10 lines with HTOOB, 8 is the upper range line, 7 the lower and 9 the out-of-band line.
  const size_t upper_line = table.lines.size() - 1 - table.HTOOB;
  if (*index > upper_line) return JBig2_ValueResult::kOutOfBand;

  const JBig2_StandardTableLine& line = table.lines[*index];
  const int64_t offset = JBig2_ReadBits(reader.data, line.RANGELEN);
  // On the lower range line the offset is subtracted: RANGELOW -1 and offset 4 give -5.
  value = static_cast<int32_t>(line.RANGELOW + (*index + 1 == upper_line ? -offset : offset));
  return JBig2_ValueResult::kValue;
}
