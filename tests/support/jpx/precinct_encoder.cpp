/*
 * Writes each layer's packet as header bits, which tell what the code-blocks add, and a body with
 * the bytes themselves. A BandEncoder per band decides which passes fall into a layer and tells
 * the first layer and the missing bit-planes through two tag trees. Trees and length fields build
 * on what earlier layers told, so layers must be written in order from 0.
 */
#include "tests/support/jpx/precinct_encoder.h"

#include <algorithm>
#include <bit>

namespace jpx_test {
namespace {

class TagTreeEncoder {
 public:
  explicit TagTreeEncoder(const Grid<int>& leaves) {
    const jpx::Area& area = leaves.area;
    // Level 0 holds the leaves and each further level halves both sides until one node is left:
    // 3x2 leaves give 3x2, 2x1 and 1x1 nodes. A node's value is the least of the leaves below it.
    for (int level = 0; levels_.empty() || levels_.back().values.size() > 1; ++level) {
      Grid<Node>& nodes = levels_.emplace_back(area.Cells({level, level}));
      for (int64_t y = 0; y < area.y.end; ++y) {
        for (int64_t x = 0; x < area.x.end; ++x) {
          int& value = nodes(x >> level, y >> level).value;
          value = std::min(value, leaves(x, y));
        }
      }
    }
  }

  // Tells the leaf's value, or that it exceeds `threshold`.
  void Put(StuffedBits& bits, int64_t x, int64_t y, int threshold) {
    // Walks from the root to the leaf and hands down what is known as a lower bound, so no bit
    // repeats what a parent told. A lone leaf of 2 asked with threshold 1 puts 0, 0; asked again
    // with 2 it puts just 1.
    int parent = 0;
    for (size_t level = levels_.size(); level-- > 0;) {
      Node& node = levels_[level](x >> level, y >> level);
      for (node.told = std::max(node.told, parent); !node.done && node.told <= threshold;) {
        node.done = node.told == node.value;
        bits.Put(node.done);
        node.told += !node.done;
      }
      parent = node.told;
    }
  }

 private:
  struct Node {
    int value = INT32_MAX;
    int told = 0;
    bool done = false;
  };

  std::vector<Grid<Node>> levels_;
};

// Each longer code starts with the ones that the shorter group leaves unused: 5 passes give 1110,
// 6 give 1111 00000 and 36 give 1111 11110. The last form has 7 bits for the count, so it ends at
// 164 passes.
void PutPassCount(StuffedBits& bits, int passes) {
  if (passes == 1) return bits.Put(0b0);
  if (passes == 2) return bits.Put(0b10, 2);
  if (passes <= 5) return bits.Put(0b1100 + passes - 3, 4);
  if (passes <= 36) return bits.Put((0b1111 << 5) + passes - 6, 9);
  bits.Put((0b111111111 << 7) + passes - 37, 16);
}

// The parts of a code-block's segments that hold the passes in `range`.
std::vector<CodedBlock::Segment> Slice(const CodedBlock& block, jpx::Range range) {
  // `range` is made relative to each segment in turn: with segments of 3 and 4 passes, {2, 5}
  // takes the last pass of the first and two of the second. Bytes are shared out in proportion,
  // and neighbouring slices use the same cut, so none is lost or doubled.
  std::vector<CodedBlock::Segment> pieces;
  for (const auto& [passes, bytes] : block.segments) {
    const jpx::Range part = range.Clip({0, passes});
    if (!part.empty()) {
      pieces.push_back({static_cast<int>(part.size()),
                        Bytes(bytes.begin() + std::ssize(bytes) * part.begin / passes,
                              bytes.begin() + std::ssize(bytes) * part.end / passes)});
    }
    range = range.Move(-passes);
  }
  return pieces;
}

class BandEncoder {
 public:
  BandEncoder(const CodedBand& band, int layers)
      : band_(band),
        layers_(layers),
        first_layers_(Grid<int>::Of(band.blocks.area,
                                    [&](int64_t x, int64_t y) {
                                      // A block without bit-planes gets `layers`, a layer that
                                      // does not come, and so stays out. With 3 layers the block
                                      // at (3, 1) starts in layer 2.
                                      return band.blocks(x, y).bit_planes > 0 ? (x + y) / 2 % layers
                                                                              : layers;
                                    })),
        lblocks_(band.blocks.area, 3),
        inclusion_(first_layers_),
        zero_planes_(Grid<int>::Of(band.blocks.area, [&](int64_t x, int64_t y) {
          return band.magnitude_bits - band.blocks(x, y).bit_planes;
        })) {}

  // Answers whether any code-block contributes.
  bool PutLayer(int layer, StuffedBits& header, Bytes& body) {
    // There is no early exit, because every block has to put its header bits even when an earlier
    // one contributes.
    bool contributes = false;
    for (int64_t y = 0; y < lblocks_.area.y.end; ++y) {
      for (int64_t x = 0; x < lblocks_.area.x.end; ++x)
        contributes |= PutBlock(x, y, layer, header, body);
    }
    return contributes;
  }

 private:
  bool PutBlock(int64_t x, int64_t y, int layer, StuffedBits& header, Bytes& body) {
    const CodedBlock& block = band_.blocks(x, y);
    const int first = first_layers_(x, y);
    if (layer <= first) inclusion_.Put(header, x, y, layer);
    if (layer < first) return false;
    // The top bit-plane has one pass and the others three. 2 bit-planes thus give 4 passes, which
    // with 3 layers and a start in layer 1 fall into {0, 2} and {2, 4}.
    const int total = 3 * block.bit_planes - 2;
    const jpx::Range passes =
        jpx::Range{layer - first, layer - first + 1}.Multiply(total).Subsample(layers_ - first);
    // Up to the first inclusion the tag tree tells whether the block is in; from the next layer on
    // a single bit does.
    layer == first ? zero_planes_.Put(header, x, y, INT32_MAX) : header.Put(!passes.empty());
    if (passes.empty()) return false;
    PutPassCount(header, static_cast<int>(passes.size()));

    const std::vector<CodedBlock::Segment> pieces = Slice(block, passes);
    const auto length_bits = [&](const CodedBlock::Segment& piece) {
      return lblocks_(x, y) + static_cast<int>(std::bit_width<unsigned>(piece.passes)) - 1;
    };
    // One value must serve all pieces, so it is settled before a length is put. At 3, a piece of 5
    // passes has 5 bits for its length; 40 bytes need 6, so one 1 goes out and the value stays 4
    // for later layers.
    for (const auto& piece : pieces) {
      for (; piece.bytes.size() >> length_bits(piece); ++lblocks_(x, y)) header.Put(1);
    }
    header.Put(0);
    for (const auto& piece : pieces) {
      header.Put(piece.bytes.size(), length_bits(piece));
      Append(body, piece.bytes);
    }
    return true;
  }

  const CodedBand& band_;
  int layers_;
  Grid<int> first_layers_;
  Grid<int> lblocks_;
  TagTreeEncoder inclusion_;
  TagTreeEncoder zero_planes_;
};

}  // namespace

std::vector<Packet> EncodePrecinct(const std::vector<CodedBand>& bands, int layers) {
  std::vector<BandEncoder> encoders;
  for (const CodedBand& band : bands) encoders.emplace_back(band, layers);
  std::vector<Packet> packets(layers);
  for (int layer = 0; layer < layers; ++layer) {
    StuffedBits header;
    header.Put(1);
    bool contributes = false;
    for (BandEncoder& band : encoders)
      contributes |= band.PutLayer(layer, header, packets[layer].body);
    // The tag trees have moved on, so only the last packet can be replaced by an empty one.
    packets[layer].header = contributes || layer + 1 < layers ? header.Finish() : U8(0);
  }
  return packets;
}

}  // namespace jpx_test
