/*
 * Parses a packet's header into pieces, and only when that went without error places them in the
 * body and links them to their code-blocks. Pass counts change in that second step alone. Tag
 * trees, `lblock`, pass counts and `layers_read` carry over from one packet of a precinct to the
 * next, so its packets have to come in layer order.
 */
#include "jpx/packet.h"

#include <algorithm>
#include <bit>

#include "jpx/codeword_segments.h"

namespace {

using jpx::CodeBlock;

// What a header announces for one codeword segment of one code-block.
struct Piece {
  CodeBlock* block = nullptr;
  uint32_t length = 0;
  uint8_t segment = 0;
  uint8_t passes = 0;
};

struct Packet {
  JpxLib_BitReader& reader;
  const jpx::ComponentStyle& style;
  int layer;
  jpx::Array<Piece> pieces;
};

void JpxLib_ReadCodeBlockLengths(Packet& packet, CodeBlock& block, int new_passes) {
  jpx::FieldReader& in = packet.reader.in;
  constexpr int kMaxLengthBits = 31;
  // The growth stays in the code-block and holds for its later layers too.
  while (JpxLib_ReadBit(packet.reader))
    in.Require(++block.lblock <= kMaxLengthBits, kJpxUnreadable);

  const uint8_t block_style = packet.style.coding.block_style;
  const int end = block.passes + new_passes;
  in.Require(end <= UINT8_MAX, kJpxUnreadable);
  for (int pass = block.passes; pass < end && !in.error();) {
    const int segment = JpxLib_SegmentIndex(pass, block_style);
    const int passes = JpxLib_SegmentPasses(pass, end - pass, block_style);
    // That is `lblock` plus the whole part of log2(passes): an `lblock` of 3 and 5 passes give 3 +
    // 3 - 1 = 5 bits. The sum can exceed 32, hence the 64-bit length and the check behind it.
    const int bits = block.lblock + static_cast<int>(std::bit_width(unsigned(passes))) - 1;
    const uint64_t length = JpxLib_ReadBits(packet.reader, bits);
    in.Require(length >> kMaxLengthBits == 0, kJpxUnreadable);
    in.Require(segment < jpx::kMaxPasses, kJpxIndexOutOfRange);
    in.Check(packet.pieces.Append(
        in.allocator(), {&block, static_cast<uint32_t>(length), static_cast<uint8_t>(segment),
                         static_cast<uint8_t>(passes)}));
    pass += passes;
  }
}

// For a code-block whose first inclusion is in this layer or an earlier one.
void ReadCodeBlockHeader(Packet& packet, JpxLib_PrecinctBand& band, int magnitude_bits, uint32_t x,
                         uint32_t y) {
  JpxLib_BitReader& reader = packet.reader;
  CodeBlock& block = band.blocks[y * band.inclusion.width + x];
  // JpxLib_ReadPassCount gives at least 1, so 0 means a first inclusion. The inclusion tree has
  // already told of that, so no further bit is read for it.
  if (block.passes == 0) {
    block.bit_planes =
        magnitude_bits - JpxLib_TagTreeDecodeValue(band.zero_bit_planes, x, y, reader);
  } else if (!JpxLib_ReadBit(reader)) {
    return;
  }
  JpxLib_ReadCodeBlockLengths(packet, block, JpxLib_ReadPassCount(reader));
}

// Squares that the inclusion tree rules out are stepped over, which keeps the time in proportion to
// the header's size however many code-blocks the band has.
void ReadBandHeader(Packet& packet, JpxLib_PrecinctBand& band, int magnitude_bits) {
  JpxLib_TagTree& tree = band.inclusion;
  for (uint32_t y = 0; y < tree.height;) {
    uint32_t next_y = tree.height;
    for (uint32_t x = 0; x < tree.width && !packet.reader.in.error();) {
      const auto [first_layer, level] =
          JpxLib_TagTreeDecodeUpTo(tree, x, y, packet.layer, packet.reader);
      if (first_layer) ReadCodeBlockHeader(packet, band, magnitude_bits, x, y);
      // Goes to the next square of side 2^level: from x = 5, level 2 leads to 8 and level 0 to 6.
      x = ((x >> level) + 1) << level;
      // The nearest of the row's lower edges, so that no undecided square is passed over. After an
      // error the inner loop is not entered and `next_y` stays at the height, which ends the outer
      // one.
      next_y = std::min(next_y, ((y >> level) + 1) << level);
    }
    y = next_y;
  }
}

void JpxLib_ReadPacketHeader(Packet& packet, JpxLib_Resolution& resolution, uint32_t index) {
  jpx::FieldReader& in = packet.reader.in;
  jpx::Array<JpxLib_PrecinctBand>& bands = resolution.precincts[index].bands;
  if (JpxLib_ReadBit(packet.reader)) {
    if (bands.empty()) in.Check(JpxLib_PrecinctBandsCreate(in.allocator(), resolution, index));
    for (size_t b = 0; b < bands.size(); ++b)
      ReadBandHeader(packet, bands[b], resolution.bands[b].magnitude_bits);
  }
  JpxLib_BitAlign(packet.reader);
}

// Hands the pieces, which lie back to back in the body, to their code-blocks.
int32_t LocateBody(const Packet& packet, jpx::Array<jpx::Contribution>& contributions) {
  jpx::FieldReader& in = packet.reader.in;
  auto index = static_cast<uint32_t>(contributions.size());
  if (const int32_t error = contributions.Resize(in.allocator(), index + packet.pieces.size()))
    return error;
  for (const Piece& piece : packet.pieces) {
    CodeBlock& block = *piece.block;
    // Links are indices, as growing the array may move it. `passes` is raised after linking, so a
    // second piece of the same block goes behind the first: pieces 7 and 8 of a new block give
    // first 7, its next 8, and last 8.
    contributions[index] = {in.position(), piece.length, CodeBlock::kNone, piece.segment};
    (block.passes == 0 ? block.first : contributions[block.last].next) = index;
    block.last = index++;
    block.passes += piece.passes;
    in.Seek(in.position() + piece.length);
  }
  return kJpxOk;
}

// No header follows the last layer, so the trees have served their purpose; the code-blocks stay.
void JpxLib_TagTreeRelease(JpxLib_Precinct& precinct) {
  for (JpxLib_PrecinctBand& band : precinct.bands) {
    band.inclusion = {};
    band.zero_bit_planes = {};
  }
}

}  // namespace

// The bits 1, 1, 01 give 1 + 1 + 1 + 1 = 4; full fields give 1 + 1 + 1 + 3 + 31 + 127 = 164.
int JpxLib_ReadPassCount(JpxLib_BitReader& reader) {
  // Each field but the last escapes to the next when all its bits are set.
  int passes = 1;
  for (const int bits : {1, 1, 2, 5}) {
    const auto field = static_cast<int>(JpxLib_ReadBits(reader, bits));
    passes += field;
    if (field != (1 << bits) - 1) return passes;
  }
  return passes + static_cast<int>(JpxLib_ReadBits(reader, 7));
}

int32_t JpxLib_ReadPacket(JpxLib_BitReader& reader, JpxLib_Tile& tile, jpx::PrecinctRef at,
                          const jpx::ComponentStyle& style) {
  JpxLib_Resolution& resolution = tile.components[at.component].At(at.resolution);
  JpxLib_Precinct& precinct = resolution.precincts[at.index];
  Packet packet = {reader, style, precinct.layers_read, {}};
  if (tile.style.sop) JpxLib_SkipSop(reader);
  JpxLib_ReadPacketHeader(packet, resolution, at.index);
  if (tile.style.eph) JpxLib_SkipEph(reader);
  // Has to stand before LocateBody, or the pieces of a header that failed halfway would be linked.
  if (reader.in.error()) return reader.in.error();

  if (!packet.pieces.empty()) {
    if (const int32_t error = LocateBody(packet, tile.contributions)) return error;
    tile.components[at.component].has_data = true;
  }
  if (++precinct.layers_read == tile.style.layers) JpxLib_TagTreeRelease(precinct);
  return kJpxOk;
}
