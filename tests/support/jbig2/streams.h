// Builds segments and whole streams from pictures.
#pragma once

#include <vector>

#include "jbig2/segment.h"
#include "jbig2/text_region.h"
#include "tests/support/jbig2/encoder.h"

namespace jbig2_test {

struct Segment {
  jbig2::SegmentType type;
  Bytes data = {};
  std::vector<uint32_t> referred_to = {};
  uint8_t page = 1;
  std::optional<uint32_t> declared_length = {};
  std::optional<uint32_t> number = {};
};

// A segment's number is its index, unless it has one of its own.
using Segments = std::vector<Segment>;

// The segments from index `first` on, each header followed by its data.
Bytes Embedded(const Segments& segments, size_t first = 0);
Bytes SequentialFile(const Segments& segments);
Bytes RandomAccessFile(const Segments& segments);

Segment PageInformation(uint32_t width, uint32_t height, bool black = false, uint16_t striping = 0);
Segment EndOfStripe(uint32_t last_row);

struct Place {
  int32_t x = 0;
  int32_t y = 0;
  JBig2_ComposeOp op = JBig2_ComposeOp::kOr;
};

// Begins a region segment's data.
FieldWriter RegionField(uint32_t width, uint32_t height, const Place& place = {});

Segment GenericRegion(const Picture& picture, const Place& place = {},
                      const ArithWriter::GenericOptions& options = {});
Segment MmrRegion(const Picture& picture, const Place& place, const Bytes& coded);
Segment RefinementRegion(const Picture& picture, const Picture& reference, const Place& place,
                         std::vector<uint32_t> referred_to = {});

enum class Coding { kArith, kHuffman };

struct Instance {
  uint32_t id;
  int x, y;  // of its top left corner
  std::optional<Picture> refined = {};
};

// With one instance, the symbol is coded as a refinement of that one.
struct Aggregate {
  Picture picture;
  std::vector<Instance> parts;
};

// Dictionaries export all their new symbols, grouped by height. With
// Huffman coding the bitmaps are stored uncompressed, or as `compress` gives them.
struct DictionaryOptions {
  Coding coding = Coding::kArith;
  std::vector<uint32_t> referred_to = {};
  std::vector<Picture> inputs = {};
  uint16_t more_flags = 0;
  ArithWriter* contexts = nullptr;  // to go on with
  Bytes (*compress)(const Picture&) = nullptr;
};
Segment SymbolDictionary(const std::vector<Picture>& symbols,
                         const DictionaryOptions& options = {});
Segment AggregateDictionary(const std::vector<Aggregate>& symbols,
                            const DictionaryOptions& options);

struct TextOptions {
  Coding coding = Coding::kArith;
  jbig2::Corner corner = jbig2::Corner::kTopLeft;
  bool transposed = false;
  int log_strips = 0;
  int ds_offset = 0;
  // With Huffman coding, the standard tables of the first S, the S steps and the strip steps.
  jbig2::StandardTable fs_table = jbig2::kB6;
  jbig2::StandardTable ds_table = jbig2::kB8;
  jbig2::StandardTable dt_table = jbig2::kB11;
};
Segment TextRegion(int width, int height, const std::vector<Picture>& symbols,
                   const std::vector<Instance>& instances, std::vector<uint32_t> referred_to,
                   const TextOptions& options = {});
Picture Render(int width, int height, const std::vector<Picture>& symbols,
               const std::vector<Instance>& instances);

}  // namespace jbig2_test
