/*
 * Builds JBIG2 segments from pictures and joins them into embedded streams or whole files. Each
 * builder writes its segment's fields and coded data, and Header puts the number, references and
 * length in front once the segments are joined. Dictionaries and text regions go through
 * ValueWriter, which lets one sequence of calls serve both Huffman and arithmetic coding. Render
 * draws text instances directly, which gives a picture to compare with a decoded text region.
 */
#include "tests/support/jbig2/streams.h"

#include <algorithm>
#include <functional>

namespace jbig2_test {
namespace {

using namespace jbig2;

// A segment without a number of its own takes its index. The declared length can be set apart from
// the real size, and the data stays as it is.
Bytes Header(const Segment& segment, uint32_t index) {
  const uint32_t number = segment.number.value_or(index);
  const auto count = static_cast<uint32_t>(segment.referred_to.size());
  FieldWriter out;
  out.U32(number).U8(static_cast<uint8_t>(segment.type));
  if (count <= 4) {
    out.Bits(count, 3).Bits(0, 5);
  } else {  // the long form, with no segment retained
    out.Bits(7, 3).Bits(count, 29);
    // One retention bit for each referred segment and one for this segment, rounded up to bytes: 5
    // references take 1 byte, 8 take 2.
    for (uint32_t i = 0; i < (count + 8) / 8; ++i) out.U8(0);
  }
  // The size of a reference depends on this segment's own number, not on the one referred to: up
  // to 256 it is one byte, from 257 two.
  const int width = number <= 256 ? 8 : number <= 65536 ? 16 : 32;
  for (const uint32_t referred : segment.referred_to) out.Bits(referred, width);
  return out.U8(segment.page).U32(segment.declared_length.value_or(segment.data.size()));
}

// The eight signature bytes, the flag for sequential order, and a page count of 1.
FieldWriter FileHeader(bool sequential) {
  return FieldWriter().U32(0x974A4232).U32(0x0D0A1A0A).U8(sequential).U32(1);
}

// Coordinates are signed bytes, so -1 is written as 0xFF.
void WriteAtPixels(FieldWriter& out, std::span<const AtPixel> pixels) {
  for (const AtPixel& pixel : pixels) out.U8(pixel.x).U8(pixel.y);
}

// The numbers and refinements of a dictionary or text region, in either coding.
class ValueWriter {
 public:
  // Contexts handed in are used in place and must outlive the writer, which lets several
  // dictionaries share what was learned. As arith_ may refer to own_, a copy would still code into
  // the first writer; pass it by reference.
  ValueWriter(FieldWriter header, Coding coding, ArithWriter* contexts = nullptr)
      : out_(header), huffman_(coding == Coding::kHuffman), arith_(contexts ? *contexts : own_) {}

  bool huffman() const { return huffman_; }
  FieldWriter& fields() { return out_; }
  ArithWriter& arith() { return arith_; }

  // Callers name both the context family and the table, and only the one that fits the coding is
  // used.
  void Put(const char* family, StandardTable table, Number number) {
    if (huffman_) {
      out_.Huffman(table, number);
    } else {
      arith_.Integer(family, number);
    }
  }

  // The arithmetic coding uses the count just to see whether there is a value at all; a count of 0
  // writes nothing in either coding.
  void PutBits(const char* family, uint32_t value, int count) {
    if (huffman_) {
      out_.Bits(value, count);
    } else if (count > 0) {
      arith_.Integer(family, value);
    }
  }

  void PutSymbolId(uint32_t id, size_t symbol_count) {
    if (huffman_) {
      // A Huffman id takes at least one bit, even where CodeLength gives 0.
      out_.Bits(id, std::max(CodeLength(symbol_count), 1u));
    } else {
      arith_.SymbolId(id, CodeLength(symbol_count));
    }
  }

  // Refinements are coded arithmetically even among Huffman fields. There each one is flushed into
  // its own bytes, with its size in front and starting on a byte boundary, while the contexts
  // carry on to the next.
  void PutRefinement(const Picture& picture, const Picture& reference, int dx, int dy) {
    arith_.Refinement(picture, reference, {.shape = {.number = 1}, .dx = dx, .dy = dy});
    if (!huffman_) return;
    const Bytes coded = arith_.Flush();
    out_.Huffman(kB1, coded.size()).Append(coded);
  }

  // Call it once, at the end. Under Huffman coding each refinement has been flushed already;
  // otherwise all values form one run of arithmetic data that ends here.
  Bytes Finish() { return huffman_ ? out_ : out_.Append(arith_.Flush()); }

 private:
  FieldWriter out_;
  bool huffman_;
  ArithWriter own_;
  ArithWriter& arith_;
};

// Writes the size differences and a fixed offset of 1 and -1. The decoder adds half of each
// difference, rounded down, so the shift must do the same: a width difference of -3 gives -2 + 1 =
// -1.
void PutRefinedInstance(ValueWriter& out, const Picture& refined, const Picture& symbol) {
  const int rdw = refined.width() - symbol.width(), rdh = refined.height() - symbol.height();
  out.Put("IARDW", kB15, rdw);
  out.Put("IARDH", kB15, rdh);
  out.Put("IARDX", kB15, 1);
  out.Put("IARDY", kB15, -1);
  out.PutRefinement(refined, symbol, (rdw >> 1) + 1, (rdh >> 1) - 1);
}

// 6.4.5. The instances come in the order of their strips.
void PutInstances(ValueWriter& out, const std::vector<Picture>& symbols, size_t symbol_count,
                  const std::vector<Instance>& instances, const TextOptions& options) {
  const bool right = options.corner == Corner::kBottomRight || options.corner == Corner::kTopRight;
  const bool bottom =
      options.corner == Corner::kBottomLeft || options.corner == Corner::kBottomRight;
  int strip = -1, first_s = 0, s = 0;
  // The decoder starts at the negative of this value, so 1 matches the strip of -1 above, and a
  // first instance in strip 0 then has a step of 1.
  out.Put("IADT", options.dt_table, 1);
  for (const Instance& instance : instances) {
    const Picture& shown = instance.refined ? *instance.refined : symbols[instance.id];
    const int start = options.transposed ? instance.y : instance.x;
    // The position across the strip is that of the reference corner, so a bottom or right corner
    // adds the size less one. The size is that of the refined picture if there is one.
    const int t = options.transposed ? instance.x + right * (shown.width() - 1)
                                     : instance.y + bottom * (shown.height() - 1);
    if (const int its_strip = t >> options.log_strips; its_strip != strip) {
      // The out-of-band value closes the previous strip, and there is none before the first.
      if (strip >= 0) out.Put("IADS", options.ds_table, std::nullopt);
      out.Put("IADT", options.dt_table, its_strip - strip);
      // The first instance of a strip is measured from the first of the strip before, not from the
      // last one drawn.
      out.Put("IAFS", options.fs_table, start - first_s);
      strip = its_strip;
      first_s = start;
    } else {
      // Counted from the last pixel of the previous instance: after one at 10 that is 8 wide, an
      // instance at 20 gives 3. The decoder adds ds_offset back.
      out.Put("IADS", options.ds_table, start - s - options.ds_offset);
    }
    s = start + (options.transposed ? shown.height() : shown.width()) - 1;
    // With strips of 4, a position of 13 lies in strip 3 and leaves 1 to write here.
    out.PutBits("IAIT", t - (strip << options.log_strips), options.log_strips);
    out.PutSymbolId(instance.id, symbol_count);
    out.PutBits("IARI", instance.refined.has_value(), 1);
    if (instance.refined) PutRefinedInstance(out, shown, symbols[instance.id]);
  }
  out.Put("IADS", options.ds_table, std::nullopt);
}

// The symbols share one height and there must be at least one, as the first sets the height.
void PutCollectiveBitmap(FieldWriter& out, std::span<const Picture> symbols,
                         const DictionaryOptions& options) {
  Picture collective(0, symbols[0].height());
  for (const Picture& symbol : symbols) {
    const int x = collective.width();
    // Cropping past the right edge widens the picture with white, and the symbol is drawn there.
    collective = collective.Crop(0, 0, x + symbol.width(), symbol.height()).Draw(symbol, x, 0);
  }
  const Bytes data = options.compress ? options.compress(collective) : collective.Packed();
  // A size of 0 marks an uncompressed bitmap, whose length follows from its width and height.
  out.Huffman(kB1, options.compress ? data.size() : 0).Append(data);
}

// 6.5.5. `put_symbol` is empty for symbols that are coded directly.
Segment Dictionary(const std::vector<Picture>& symbols, const DictionaryOptions& options,
                   const std::function<void(ValueWriter&, size_t)>& put_symbol) {
  const bool huffman = options.coding == Coding::kHuffman;
  constexpr uint16_t kSignedSteps = 1 << 2 | 1 << 4, kRefinementTemplate1 = 1 << 12;
  FieldWriter header;
  // The Huffman bits choose tables B.5 for heights and B.3 for widths, which must agree with the
  // calls below. Both allow negative steps, so symbols need not be sorted by size.
  header.U16((huffman ? 1 | kSignedSteps : 0) | (put_symbol ? 2 | kRefinementTemplate1 : 0) |
             options.more_flags);
  if (!huffman) WriteAtPixels(header, NominalAtPixels(0));
  // The two counts are the exported and the new symbols, equal because no input is exported again.
  ValueWriter out(header.U32(symbols.size()).U32(symbols.size()), options.coding, options.contexts);

  int height = 0;
  // Neighbouring symbols of equal height form a class, and its width steps begin again from 0.
  for (size_t first = 0, end = 0; first < symbols.size(); first = end) {
    out.Put("IADH", kB5, symbols[first].height() - height);
    height = symbols[first].height();
    for (int width = 0; end < symbols.size() && symbols[end].height() == height; ++end) {
      out.Put("IADW", kB3, symbols[end].width() - width);
      width = symbols[end].width();
      if (put_symbol) put_symbol(out, end);
      if (!put_symbol && !huffman) out.arith().Generic(symbols[end], {});
    }
    out.Put("IADW", kB3, std::nullopt);
    // Symbols coded directly with Huffman follow the widths of their class as one bitmap.
    if (!put_symbol && huffman)
      PutCollectiveBitmap(out.fields(), std::span(symbols).subspan(first, end - first), options);
  }
  // Run lengths of the export flags, beginning with symbols left out: 3 inputs and 5 new symbols
  // give 3, then 5.
  out.Put("IAEX", kB1, options.inputs.size());
  out.Put("IAEX", kB1, symbols.size());
  return {SegmentType::kSymbolDictionary, out.Finish(), options.referred_to};
}

}  // namespace

// Starting at a later segment leaves the default numbers unchanged, as they come from the index in
// the full list.
Bytes Embedded(const Segments& segments, size_t first) {
  FieldWriter out;
  for (size_t i = first; i < segments.size(); ++i)
    out.Append(Header(segments[i], i)).Append(segments[i].data);
  return out;
}

Bytes SequentialFile(const Segments& segments) {
  return FileHeader(true).Append(Embedded(segments));
}

Bytes RandomAccessFile(const Segments& segments) {
  FieldWriter out = FileHeader(false);
  for (size_t i = 0; i < segments.size(); ++i) out.Append(Header(segments[i], i));
  // The end-of-file header closes the list of headers. The data follows in the same order, which
  // is how a reader matches the two.
  out.Append(Header({SegmentType::kEndOfFile}, segments.size()));
  for (const Segment& segment : segments) out.Append(segment.data);
  return out;
}

Segment PageInformation(uint32_t width, uint32_t height, bool black, uint16_t striping) {
  return {SegmentType::kPageInformation,
          FieldWriter().U32(width).U32(height).U32(0).U32(0).U8(black << 2).U16(striping)};
}

Segment EndOfStripe(uint32_t last_row) {
  return {SegmentType::kEndOfStripe, FieldWriter().U32(last_row)};
}

FieldWriter RegionField(uint32_t width, uint32_t height, const Place& place) {
  return FieldWriter().U32(width).U32(height).U32(place.x).U32(place.y).U8(
      static_cast<int>(place.op));
}

Segment GenericRegion(const Picture& picture, const Place& place,
                      const ArithWriter::GenericOptions& options) {
  FieldWriter out = RegionField(picture.width(), picture.height(), place);
  // Bits 1 and 2 hold the template and bit 3 typical prediction. Bit 0 stays 0, as it would select
  // MMR.
  out.U8(options.number << 1 | options.typical_prediction << 3);
  WriteAtPixels(out, std::span(options.at).first(options.number == 0 ? 4 : 1));
  ArithWriter arith;
  arith.Generic(picture, options);
  return {SegmentType::kImmediateGeneric, out.Append(arith.Flush())};
}

// The caller supplies the coded bytes; the picture gives only the size.
Segment MmrRegion(const Picture& picture, const Place& place, const Bytes& coded) {
  return {SegmentType::kImmediateLosslessGeneric,
          RegionField(picture.width(), picture.height(), place).U8(1).Append(coded)};
}

Segment RefinementRegion(const Picture& picture, const Picture& reference, const Place& place,
                         std::vector<uint32_t> referred_to) {
  // The flag for typical prediction must agree with the option passed to the coder below.
  FieldWriter out = RegionField(picture.width(), picture.height(), place).U8(2);
  WriteAtPixels(out, RefinementTemplate().at);
  ArithWriter arith;
  arith.Refinement(picture, reference, {.typical_prediction = true});
  return {SegmentType::kImmediateRefinement, out.Append(arith.Flush()), std::move(referred_to)};
}

Segment SymbolDictionary(const std::vector<Picture>& symbols, const DictionaryOptions& options) {
  return Dictionary(symbols, options, nullptr);
}

Segment AggregateDictionary(const std::vector<Aggregate>& symbols,
                            const DictionaryOptions& options) {
  // Part ids index the inputs followed by the new symbols, so with 3 inputs id 3 is the first new
  // symbol.
  std::vector<Picture> pictures, all = options.inputs;
  for (const Aggregate& symbol : symbols) pictures.push_back(symbol.picture);
  all.insert(all.end(), pictures.begin(), pictures.end());

  return Dictionary(pictures, options, [&](ValueWriter& out, size_t index) {
    const auto& [picture, parts] = symbols[index];
    out.Put("IAAI", kB1, parts.size());
    // Several parts are coded like a small text region, with x and y as positions.
    if (parts.size() > 1) PutInstances(out, all, all.size(), parts, {});
    if (parts.size() != 1) return;
    // A single part takes a shorter form, in which x and y are the offset of the refinement. The
    // id is as long as in the other form, since it counts all the symbols and not just those coded
    // so far.
    out.PutSymbolId(parts[0].id, all.size());
    out.Put("IARDX", kB15, parts[0].x);
    out.Put("IARDY", kB15, parts[0].y);
    out.PutRefinement(picture, all[parts[0].id], parts[0].x, parts[0].y);
  });
}

Segment TextRegion(int width, int height, const std::vector<Picture>& symbols,
                   const std::vector<Instance>& instances, std::vector<uint32_t> referred_to,
                   const TextOptions& options) {
  const bool huffman = options.coding == Coding::kHuffman;
  constexpr uint16_t kRefineWithTemplate1 = 0x8002, kRefinementTablesB15 = 0x1540;
  FieldWriter header = RegionField(width, height);
  // PutInstances writes a refinement flag for every instance, so refinement is always on here. The
  // offset is a signed field of 5 bits, in which -1 becomes 31.
  header.U16(huffman | kRefineWithTemplate1 | options.log_strips << 2 |
             static_cast<int>(options.corner) << 4 | options.transposed << 6 |
             (options.ds_offset & 31) << 10);
  if (huffman) {
    // Each table is stored as its distance from the first one allowed for that field, so kB9 for
    // ds_table gives 1.
    header.U16(kRefinementTablesB15 | (options.fs_table - kB6) | (options.ds_table - kB8) << 2 |
               (options.dt_table - kB11) << 4);
  }
  header.U32(instances.size());
  if (huffman) {
    // One run code, which gives every symbol a code of the same length.
    const uint32_t length = std::max(CodeLength(symbols.size()), 1u);
    // Only the run code equal to the length gets a code, the single bit 0, which is then written
    // for each symbol. Codes of equal length are handed out in order, so a symbol's code is its
    // id, as PutSymbolId relies on.
    for (uint32_t run_code = 0; run_code < 35; ++run_code) header.Bits(run_code == length, 4);
    header.Bits(0, symbols.size()).Append({});
  }
  ValueWriter out(header, options.coding);
  PutInstances(out, symbols, symbols.size(), instances, options);
  return {SegmentType::kImmediateText, out.Finish(), std::move(referred_to)};
}

// Here x and y are the top left corner, whichever corner the coded region refers to.
Picture Render(int width, int height, const std::vector<Picture>& symbols,
               const std::vector<Instance>& instances) {
  Picture picture(width, height);
  for (const Instance& instance : instances)
    picture.Draw(instance.refined.value_or(symbols[instance.id]), instance.x, instance.y);
  return picture;
}

}  // namespace jbig2_test
