/*
 * Writes codestreams byte by byte whose tiles or coding passes are many for their length. One
 * builder repeats a minimal tile-part for tiles of a single sample. The other fills code-blocks
 * with noise, lets the precinct encoder make the one packet of them, and puts headers around it
 * that must agree with the passes and bit planes claimed there.
 */
#include "tests/support/jpx/costly_codestreams.h"

#include <algorithm>
#include <random>
#include <vector>

#include "jpx/coding_parameters.h"
#include "jpx/markers.h"
#include "tests/support/jpx/precinct_encoder.h"

namespace jpx_test {

using enum jpx::Marker;

// The tile index is written in 16 bits, so width * height must not exceed what these can number.
Bytes TinyTiles(int width, int height, int components, int levels, int packet_bytes,
                const Bytes& main_segments) {
  Bytes siz = U16(0);
  Append(siz, U32(width, height, 0, 0, 1, 1, 0, 0));
  Append(siz, U16(components));
  for (int c = 0; c < components; ++c) Append(siz, U8(7, 1, 1));
  Bytes qcd = U8(2 << 5);  // no quantisation, two guard bits
  for (int band = 0; band < 3 * levels + 1; ++band) Append(qcd, U8(8 << 3));
  Bytes data = Join({U16(kSOC), Segment(kSIZ, siz),
                     Segment(kCOD, Join({U8(0, 0), U16(1), U8(0, levels, 2, 2, 0, 1)})),
                     Segment(kQCD, qcd), main_segments});
  for (int tile = 0; tile < width * height; ++tile) {
    // The length counts from the SOT marker: 12 bytes for its segment and 2 for SOD.
    Append(data, Segment(kSOT, Join({U16(tile), U32(14 + packet_bytes), U8(0, 1)})));
    Append(data, Join({U16(kSOD), Bytes(packet_bytes)}));
  }
  Append(data, U16(kEOC));
  return data;
}

namespace {

// How many passes each codeword segment holds (T.800 D.4.2).
std::vector<int> SegmentPasses(int passes, int block_style) {
  if (block_style & jpx::kTerminateEachPass) return std::vector<int>(passes, 1);
  if (!(block_style & jpx::kBypass) || passes <= 10) return {passes};
  // With bypass the first 10 passes share a segment, then two raw passes and one clean-up pass
  // take turns. 14 passes give 10, 2, 1 and 1, the last pair being cut short.
  std::vector<int> segments = {10};
  for (int pass = 10; pass < passes; pass += segments.back())
    segments.push_back(std::min((pass - 10) % 3 == 0 ? 2 : 1, passes - pass));
  return segments;
}

}  // namespace

// The seed fixes the generator, but the distributions may give other numbers with another standard
// library.
Bytes ShortCodeBlocks(int size, int passes, int most_bytes, int block_style, uint32_t seed) {
  // Two guard bits and an exponent of 29 give 30 magnitude bit planes, all of them coded.
  constexpr int kBitPlanes = 30, kBlockExponent = 6;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lengths(1, most_bytes);
  // No byte 0xFF, so that no pair of bytes reads as a marker.
  std::uniform_int_distribution<int> noise(0, 0xFE);
  // Rounded up: a size of 100 gives 2 blocks a side.
  const int64_t blocks = (size + (1 << kBlockExponent) - 1) >> kBlockExponent;
  const auto noise_block = [&](int64_t, int64_t) {
    CodedBlock block = {kBitPlanes, {}};
    for (const int segment : SegmentPasses(passes, block_style)) {
      Bytes bytes(lengths(random));
      for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(noise(random));
      block.segments.push_back({segment, bytes});
    }
    return block;
  };
  const CodedBand band = {kBitPlanes,
                          Grid<CodedBlock>::Of({{0, blocks}, {0, blocks}}, noise_block)};
  // With one resolution, component and layer there is a single packet, as long as `size` stays
  // within the default precinct of 32768 samples.
  const Packet packet = EncodePrecinct({band}, 1).front();

  Bytes siz = U16(0);
  Append(siz, U32(size, size, 0, 0, size, size, 0, 0));
  Append(siz, Join({U16(1), U8(7, 1, 1)}));
  const Bytes tile_part = Join({U16(kSOD), packet.header, packet.body});
  const Bytes style = U8(0, 0, kBlockExponent - 2, kBlockExponent - 2, block_style, 1);
  // The exponent byte is 29 << 3, and 2 + 29 - 1 makes the 30 planes that the blocks claim.
  // Another value would change how a decoder reads the packet header.
  return Join({U16(kSOC), Segment(kSIZ, siz), Segment(kCOD, Join({U8(0, 0), U16(1), style})),
               Segment(kQCD, U8(2 << 5, (kBitPlanes - 1) << 3)),
               Segment(kSOT, Join({U16(0), U32(12 + tile_part.size()), U8(0, 1)})), tile_part,
               U16(kEOC)});
}

}  // namespace jpx_test
