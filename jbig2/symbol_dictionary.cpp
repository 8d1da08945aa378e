/*
 * Decodes a symbol dictionary: it builds new bitmaps, one height class after another, then picks
 * the symbols to export. DictionaryBuilder holds the steps common to both codings and takes its
 * values from a source, ArithSource or HuffmanSource, chosen at compile time. Input symbols and
 * finished new ones form one growing list, to which refinements and aggregates refer by ID, so the
 * order of decoding matters. An aggregate runs the text region procedure on that list. Each public
 * method sets up a source, whose Init must succeed before Build runs.
 */
#include "jbig2/symbol_dictionary.h"

#include <algorithm>
#include <cstring>

#include "jbig2/instance_source.h"
#include "jbig2/standard_tables.h"
#include "jbig2/text_region.h"

namespace {

using jbig2::SymbolField;

constexpr char kDictionaryProcedure[] = "symbol dictionary";

// Arithmetic data that ends at the top of its interval decodes on for ever, so steps that yield
// nothing must be counted.
constexpr uint32_t kMaxIdleSteps = 32768;

// The coding-specific half of the procedure. A failed read has reported why.
class ArithSource {
 public:
  static constexpr bool kHuffman = false;
  static constexpr int64_t kMaxExtent = INT32_MAX;

  ArithSource(CJBig2_Module* module, CJBig2_MQDecoder& mq, jbig2::SymbolContexts& contexts)
      : mq_(mq),
        generic_contexts_(contexts.generic),
        fields_(module),
        instances_(module, mq, contexts.refinement) {}

  bool Init(size_t symbol_count) {
    // The ID code length is derived from the input and new symbols together, so it stays fixed for
    // the whole run, and an ID can name a symbol that is not decoded yet.
    return jbig2::MakeIntegerDecoders(fields_, jbig2::kSymbolFieldCount) &&
           instances_.Init(jbig2::CodeLength(symbol_count));
  }

  std::optional<int32_t> Read(SymbolField field) {
    if (instances_.RanOut()) return std::nullopt;
    return jbig2::DecodeNumber(fields_[field], mq_);
  }
  JBig2_ValueResult ReadWidthStep(int32_t& step) {
    // The full result is returned, not an optional, because an out-of-band value ends the height
    // class and must be told from missing data.
    if (instances_.RanOut()) return JBig2_ValueResult::kNoData;
    return JBig2_DecodeInteger(fields_[jbig2::kDW], mq_, step);
  }
  std::optional<CJBig2_Bitmap> ReadBitmap(CJBig2_GenericRegionDecoder& generic) {
    return generic.DecodeArith(mq_, generic_contexts_);
  }

  // One object serves both uses, so the state it gathers carries on from aggregates to single
  // refinements and back.
  jbig2::InstanceSource& ForAggregates() { return instances_; }
  jbig2::InstanceSource& ForRefinements() { return instances_; }

 private:
  CJBig2_MQDecoder& mq_;
  std::span<JBig2_MQContext> generic_contexts_;
  jbig2::Array<CJBig2_IntegerDecoder> fields_;
  jbig2::ArithInstanceSource instances_;
};

class HuffmanSource {
 public:
  static constexpr bool kHuffman = true;
  // Bounds a single width or height. The widths of a class can still add up to more than 32 bits
  // hold, so their sum is kept in 64.
  static constexpr int64_t kMaxExtent = 65535;

  // `codes_` is still empty when the two instance sources receive it, and Init fills it before the
  // first read. It is declared ahead of them so that it is constructed first.
  HuffmanSource(CJBig2_Module* module, jbig2::WorkBudget* budget, CJBig2_DataReader& reader,
                jbig2::SymbolContexts& contexts)
      : module_(module),
        reader_(JBig2_HuffmanReader_Init(reader)),
        standard_(module),
        aggregates_(module, budget, jbig2::kTextProcedure, reader, codes_, contexts.refinement),
        refinements_(module, budget, kDictionaryProcedure, reader, codes_, contexts.refinement) {}

  bool Init(const jbig2::SymbolTables& tables, size_t symbol_count) {
    using namespace jbig2;
    // Table 17.
    constexpr StandardTable kInstanceTables[] = {kB6, kB8, kB11, kB15, kB15, kB15, kB15, kB1};
    for (size_t field = 0; field < kInstanceFieldCount; ++field) {
      codes_.tables[field] = standard_.Get(kInstanceTables[field]);
      if (!codes_.tables[field]) return false;
    }
    codes_.symbol_count = symbol_count;
    // The selected tables fill the entries before kExportRun, which takes its fixed table below.
    // The one for aggregate counts may be null and is then not read.
    std::ranges::copy(tables, tables_.begin());
    tables_[kExportRun] = standard_.Get(kB1);
    return true;
  }

  std::optional<int32_t> Read(SymbolField field) {
    const auto value = jbig2::DecodeNumber(reader_, *tables_[field]);
    return value ? value : ReportTooShort();
  }

  JBig2_ValueResult ReadWidthStep(int32_t& step) {
    const JBig2_ValueResult result = JBig2_DecodeHuffmanValue(reader_, *tables_[jbig2::kDW], step);
    if (result == JBig2_ValueResult::kNoData) ReportTooShort();
    return result;
  }

  // 6.5.9: the symbols of a height class side by side, MMR-coded or, with size 0, uncompressed.
  // `pay` answers whether the bitmap may be made, once its data is known to be there.
  template <typename Pay>
  std::optional<CJBig2_Bitmap> ReadCollectiveBitmap(int64_t width, int32_t height, Pay pay) {
    const auto size = Read(jbig2::kBitmapSize);
    if (!size) return std::nullopt;
    reader_.data.Align();
    // Bytes per row, rounded up: a width of 17 gives (17 + 7) / 8 = 3, so 3 uncompressed rows take
    // 9 bytes. An overflow matters only with size 0, since MMR data states its own length.
    const CKV_CheckedUint32 row_size = JBig2_CheckedDivide(CKV_CheckedUint32(width) + 7, 8);
    const auto stored_size = (row_size * CKV_CheckedUint32(height)).Exact();
    if (*size == 0 && !stored_size) return ReportTooShort();
    const auto data =
        reader_.data.bytes().Bytes(*size == 0 ? *stored_size : static_cast<uint32_t>(*size));
    if (!data) return ReportTooShort();
    if (!pay()) return std::nullopt;

    // A class with an empty side has nothing to decode, so it goes on to Create whatever its size
    // says; its data has been consumed by then.
    if (*size != 0 && width != 0 && height != 0) return DecodeMMR(*data, width, height);
    auto bitmap = CJBig2_Bitmap::Create(module_, width, height);
    if (!bitmap || !bitmap->HasPixels()) return bitmap;
    for (int32_t y = 0; y < height; ++y)
      std::memcpy(bitmap->Row(y), &(*data)[size_t{row_size.value()} * y], row_size.value());
    return bitmap;
  }

  // The two differ only in whose name they report.
  jbig2::InstanceSource& ForAggregates() { return aggregates_; }
  jbig2::InstanceSource& ForRefinements() { return refinements_; }

 private:
  std::optional<CJBig2_Bitmap> DecodeMMR(std::span<const uint8_t> data, int64_t width,
                                         int32_t height) const {
    CJBig2_GenericRegionDecoder generic(module_);
    generic.GBW = SaturatingCast<int32_t>(width);  // a width that saturates is refused
    generic.GBH = height;
    CJBig2_DataReader reader(data);
    std::optional<CJBig2_Bitmap> bitmap;
    generic.StartDecodeMMR(bitmap, reader);
    return bitmap;
  }

  // Goes through refinements_ because that source carries the dictionary's name; aggregates_ would
  // name the text region procedure.
  std::nullopt_t ReportTooShort() const { return refinements_.ReportTooShort(); }

  CJBig2_Module* module_;
  CJBig2_HuffmanReader reader_;
  jbig2::StandardTables standard_;
  std::array<const CJBig2_HuffmanCodeTable*, jbig2::kSymbolFieldCount> tables_ = {};
  jbig2::InstanceCodes codes_;
  jbig2::HuffmanInstanceSource aggregates_;
  jbig2::HuffmanInstanceSource refinements_;
};

// One run of 6.5.5.
template <typename Source>
class DictionaryBuilder {
 public:
  DictionaryBuilder(const CJBig2_SymbolDictionaryDecoder& parameters, Source& source)
      : p_(parameters), source_(source), new_(p_.module), known_(p_.module), widths_(p_.module) {}

  std::optional<CJBig2_SymbolDictionary> Build() {
    using jbig2::RecordCost;
    const int64_t symbol_count = int64_t{p_.SDNUMNEWSYMS} + p_.SDINSYMS.size();
    // The new symbols and the list of all.
    if (!p_.budget->Spend(RecordCost<std::optional<CJBig2_Bitmap>>(p_.SDNUMNEWSYMS) +
                          RecordCost<const CJBig2_Bitmap*>(symbol_count))) {
      return std::nullopt;
    }
    // known_ starts with the input symbols in their own order. With 10 of them, the first new
    // symbol gets ID 10 and slot 0 of new_.
    if (!new_.Resize(p_.SDNUMNEWSYMS) || !known_.Assign(p_.SDINSYMS)) return std::nullopt;
    uint32_t empty_classes = 0;
    while (DecodedCount() < p_.SDNUMNEWSYMS) {
      const size_t before = DecodedCount();
      if (!DecodeHeightClass()) return std::nullopt;
      // A class can end without a single symbol, so the loop condition alone does not bound the
      // number of classes.
      if (!MakesProgress(DecodedCount() > before, empty_classes)) return std::nullopt;
    }
    return Export();
  }

 private:
  // Also the index of the next free slot in new_. Widths that wait for a collective bitmap are not
  // included.
  size_t DecodedCount() const { return known_.size() - p_.SDINSYMS.size(); }

  bool MakesProgress(bool advanced, uint32_t& idle_steps) const {
    // Only idle steps in a row add up: 32768 of them pass and the next one fails. Huffman coding
    // is exempt because its reads fail at the end of the data.
    idle_steps = advanced ? 0 : idle_steps + 1;
    if (Source::kHuffman || idle_steps <= kMaxIdleSteps) return true;
    p_.module->ReportError("Enter an infinite loop.");
    return false;
  }

  bool Fail(const char* reason) const {
    p_.module->ReportError("symbol dictionary decoding procedure (%s): %s",
                           source_.ForRefinements().Name(), reason);
    return false;
  }

  static bool Step(int32_t& extent, int32_t step) {
    // Summed in 64 bits so that a large step cannot overflow. The extent is overwritten even when
    // out of range, so a caller must give up on false: from 10, a step of -12 leaves -2.
    const int64_t sum = int64_t{extent} + step;
    extent = static_cast<int32_t>(sum);
    return sum >= 0 && sum <= Source::kMaxExtent;
  }

  bool DecodeHeightClass() {
    const auto height_step = source_.Read(jbig2::kDH);
    if (!height_step) return false;
    // height_ carries over from class to class, while the width starts again from 0 in each.
    if (!Step(height_, *height_step)) return Fail("invalid HCHEIGHT value.");

    for (int32_t width = 0;;) {
      int32_t step = 0;
      const JBig2_ValueResult result = source_.ReadWidthStep(step);
      if (result == JBig2_ValueResult::kNoData) return false;
      if (result == JBig2_ValueResult::kOutOfBand) return FinishHeightClass();
      // Tested before the symbol is decoded, so that Add stays inside new_. Waiting widths count
      // too, since DecodedCount() does not move until their bitmap is cut up.
      if (DecodedCount() + widths_.size() >= p_.SDNUMNEWSYMS)
        return Fail("NSYMSDECODED >= SDNUMNEWSYMS.");
      // Steps of 5, 2 and -1 make symbols 5, 7 and 6 wide.
      if (!Step(width, step)) return Fail("invalid SYMWIDTH value.");
      if (!DecodeSymbol(width)) return false;
    }
  }

  // 6.5.8.
  bool DecodeSymbol(int32_t width) {
    if (p_.SDREFAGG) {
      const auto count = source_.Read(jbig2::kAggregateCount);
      if (!count) return false;
      // A symbol without instances takes up an ID but has no bitmap: the null moves DecodedCount()
      // on and the slot in new_ stays empty. Whoever looks up the ID must allow for the null.
      if (*count == 0) return known_.Append(nullptr);
      if (!PayFor(width, height_)) return false;
      // A single instance has a shorter form, just an ID and two offsets before the refinement, so
      // it bypasses the text region procedure.
      return Add(*count == 1 ? DecodeRefined(width) : DecodeAggregate(width, *count));
    }
    if constexpr (Source::kHuffman) {
      return widths_.Append(width);  // paid for with the collective bitmap
    } else {
      if (!PayFor(width, height_, jbig2::PixelWork(p_.SDTEMPLATE, p_.SDAT, false))) return false;
      CJBig2_GenericRegionDecoder generic(p_.module);
      generic.GBW = width;
      generic.GBH = height_;
      generic.GBTEMPLATE = p_.SDTEMPLATE;
      generic.GBAT = p_.SDAT;
      return Add(source_.ReadBitmap(generic));
    }
  }

  bool PayFor(int64_t width, int64_t height, int64_t pixel_work = 1) const {
    return p_.budget->PayForBitmap(width, height, pixel_work);
  }

  // 6.5.8.2.2.
  std::optional<CJBig2_Bitmap> DecodeRefined(int32_t width) {
    jbig2::InstanceSource& source = source_.ForRefinements();
    const auto id = source.ReadSymbolId();
    if (!id) return std::nullopt;
    if (*id >= known_.size() && !Source::kHuffman) {
      p_.module->ReportError(
          "symbol dictionary decoding procedure (arith): refinement references unknown symbol %d",
          static_cast<int>(*id));
    }
    // known_ holds the symbols finished before this one, so a symbol cannot refine itself or a
    // later one, nor one without a bitmap.
    if (*id >= known_.size() || !known_[*id]) return std::nullopt;
    const auto dx = source.Read(jbig2::kRDX);
    const auto dy = dx ? source.Read(jbig2::kRDY) : std::nullopt;
    if (!dy) return std::nullopt;
    // The size comes from the height class and the width step, not from the reference, which may
    // be larger or smaller.
    return source.Refine({.module = p_.module,
                          .GRW = width,
                          .GRH = height_,
                          .GRTEMPLATE = p_.SDRTEMPLATE,
                          .GRREFERENCE = *known_[*id],
                          .GRREFERENCEDX = *dx,
                          .GRREFERENCEDY = *dy});
  }

  // 6.5.8.2.
  std::optional<CJBig2_Bitmap> DecodeAggregate(int32_t width, uint32_t instance_count) {
    // The region is the symbol itself. Nothing is appended to known_ while the text decoder runs,
    // so its span stays valid; parameters not named here keep their defaults.
    const CJBig2_TextRegionDecoder text{.module = p_.module,
                                        .budget = p_.budget,
                                        .SBREFINE = true,
                                        .SBW = width,
                                        .SBH = height_,
                                        .SBNUMINSTANCES = instance_count,
                                        .SBSYMS = known_,
                                        .SBRTEMPLATE = p_.SDRTEMPLATE};
    return text.Decode(source_.ForAggregates());
  }

  bool FinishHeightClass() {
    if constexpr (Source::kHuffman) {
      // With SDREFAGG the symbols were added one by one, and no collective bitmap follows.
      if (p_.SDREFAGG) return true;
      int64_t total_width = 0;
      // Widths of 5, 7 and 6 make a bitmap 18 wide, cut below at x = 0, 5 and 12.
      for (const int32_t width : widths_) total_width += width;
      const auto pay = [&] {  // for the collective bitmap and the symbols cut from it
        return p_.budget->PayForBitmap(total_width, height_, 2);
      };
      const auto collective = source_.ReadCollectiveBitmap(total_width, height_, pay);
      if (!collective) return false;
      int64_t x = 0;
      for (const int32_t width : widths_) {
        if (!Add(collective->SubBitmap(x, 0, width, height_))) return false;
        x += width;
      }
      // Widths left here would be cut again in the next class and would count against SDNUMNEWSYMS
      // a second time.
      widths_.Truncate(0);
    }
    return true;
  }

  bool Add(std::optional<CJBig2_Bitmap> symbol) {
    // The slot is picked before Append, which moves DecodedCount() on. An empty symbol fails the
    // run and does not enter known_.
    auto& slot = new_[DecodedCount()];
    slot = std::move(symbol);
    return slot && known_.Append(&*slot);
  }

  // 6.5.10: alternating runs of symbols that are left out and symbols that are exported.
  std::optional<CJBig2_SymbolDictionary> Export() {
    CJBig2_SymbolDictionary dictionary(p_.module);
    uint32_t empty_runs = 0;
    bool exported = false;
    // The first run is of symbols left out, so exporting from the first symbol on takes a run of
    // 0. With 5 symbols, runs of 2 and 3 skip indexes 0 and 1 and export 2 to 4.
    for (size_t index = 0; index < known_.size(); exported = !exported) {
      const auto run = source_.Read(jbig2::kExportRun);
      if (!run || !MakesProgress(*run != 0, empty_runs)) return std::nullopt;
      // Keeps index within known_, on which ExportSymbol relies. cmp_greater compares by value
      // although the signs of the types differ.
      if (*run < 0 || std::cmp_greater(*run, known_.size() - index)) {
        p_.module->ReportError(
            "symbol dictionary decoding procedure (arith): Invalid EXRUNLENGTH value.");
        return std::nullopt;
      }
      for (const size_t end = index + *run; index < end; ++index) {
        if (exported && !ExportSymbol(index, dictionary)) return std::nullopt;
      }
    }
    return dictionary;
  }

  bool ExportSymbol(size_t index, CJBig2_SymbolDictionary& dictionary) {
    // Once SDNUMEXSYMS symbols are in, further ones are passed over, but the runs are still read
    // to the end.
    if (dictionary.symbols.size() == p_.SDNUMEXSYMS) return true;
    if (!p_.budget->Spend(jbig2::RecordCost<std::optional<CJBig2_Bitmap>>(1))) return false;
    if (index < p_.SDINSYMS.size()) {
      const CJBig2_Bitmap* symbol = p_.SDINSYMS[index];
      // An input symbol is only borrowed, so it is copied and the copy paid for; a null one costs
      // no pixels.
      return (!symbol || PayFor(symbol->width(), symbol->height())) &&
             dictionary.AppendCopy(symbol);
    }
    // A new symbol was paid for when it was decoded, so it is moved out. That is possible because
    // the export uses only the size of known_, not the bitmaps it points to.
    return dictionary.symbols.Append(std::move(new_[index - p_.SDINSYMS.size()]));
  }

  const CJBig2_SymbolDictionaryDecoder& p_;
  Source& source_;
  jbig2::Array<std::optional<CJBig2_Bitmap>> new_;  // never resized, since known_ points into it
  jbig2::SymbolList known_;                         // the input symbols, then the new ones so far
  jbig2::Array<int32_t> widths_;                    // of the symbols that await a collective bitmap
  int32_t height_ = 0;                              // HCHEIGHT
};

}  // namespace

std::optional<CJBig2_SymbolDictionary> CJBig2_SymbolDictionaryDecoder::DecodeArith(
    CJBig2_MQDecoder& mq, jbig2::SymbolContexts& contexts) const {
  ArithSource source(module, mq, contexts);
  if (!source.Init(SDINSYMS.size() + SDNUMNEWSYMS)) return std::nullopt;
  return DictionaryBuilder(*this, source).Build();
}

std::optional<CJBig2_SymbolDictionary> CJBig2_SymbolDictionaryDecoder::DecodeHuffman(
    CJBig2_DataReader& reader, const jbig2::SymbolTables& tables,
    jbig2::SymbolContexts& contexts) const {
  HuffmanSource source(module, budget, reader, contexts);
  if (!source.Init(tables, SDINSYMS.size() + SDNUMNEWSYMS)) return std::nullopt;
  // The builder keeps references to this object and to `source`, and both outlive it.
  return DictionaryBuilder(*this, source).Build();
}
