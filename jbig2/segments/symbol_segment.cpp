// Symbol dictionary segments (T.88 7.4.2).

#include <algorithm>

#include "jbig2/segments/common.h"
#include "jbig2/symbol_dictionary.h"

namespace jbig2 {
namespace {

// Applies to the new and the exported count separately, before either of them sizes an allocation;
// 65535 passes and 65536 is refused.
constexpr uint32_t kMaxSymbols = 65535;

// 7.4.2.1.1.
constexpr TableField kTableFields[] = {
    {"SDHUFFDH", 2, 2, kB4, 2},
    {"SDHUFFDW", 4, 2, kB2, 2},
    {"SDHUFFBMSIZE", 6, 1, kB1, 1},
    {"SDHUFFAGGINST", 7, 1, kB1, 1},
};

struct DictionaryHeader {
  bool SDHUFF() const { return Bit(flags, 0); }
  bool InheritsContexts() const { return Bit(flags, 8); }
  bool RetainsContexts() const { return Bit(flags, 9); }

  uint16_t flags = 0;
  CJBig2_SymbolDictionaryDecoder procedure;
};

// 7.4.2.1.
bool ReadHeader(CJBig2_DataReader& reader, DictionaryHeader& header) {
  if (!JBig2_ReadUint16BE(reader, header.flags)) return false;
  CJBig2_SymbolDictionaryDecoder& p = header.procedure;
  p.SDREFAGG = Bit(header.flags, 1);
  p.SDTEMPLATE = Bits(header.flags, 10, 2);
  p.SDRTEMPLATE.number = Bits(header.flags, 12, 2);
  // The generic AT pixels are there only without Huffman coding, the refinement AT pixels only
  // with SDREFAGG, and the two counts come last. A short read stops the chain, so the later fields
  // keep their defaults.
  return (header.SDHUFF() || ReadGenericAt(reader, p.SDTEMPLATE, p.SDAT)) &&
         (!p.SDREFAGG || ReadRefinementAt(reader, p.SDRTEMPLATE)) &&
         reader.bytes().ReadBE(p.SDNUMEXSYMS, p.SDNUMNEWSYMS);
}

Result SelectSymbolTables(const SegmentJob& job, const DictionaryHeader& header,
                          StandardTables& standard, SymbolTables& tables) {
  // Flags of 0x0008, for instance, put 2 into SDHUFFDH, a value that names no table. It is refused
  // here, before any table is chosen.
  if (!kTableFields[kDH].IsPermitted(header.flags) ||
      !kTableFields[kDW].IsPermitted(header.flags)) {
    return job.Fail(Result::kInvalid,
                    "symbol dictionary segment : SDHUFFDH=2 or SDHUFFDW=2 is not permitted.");
  }
  // kAggregateCount is 3, so without SDREFAGG the last field is skipped and its entry in `tables`
  // stays null. The decoder reads that entry only with SDREFAGG.
  const size_t field_count =
      header.procedure.SDREFAGG ? std::size(kTableFields) : size_t{kAggregateCount};
  return SelectTables(job, std::span(kTableFields).first(field_count), header.flags,
                      "symbol dictionary segment : %s can't find user supplied table.", standard,
                      tables);
}

// Those of the last dictionary referred to, if it has kept them.
const SymbolContexts* FindRetainedContexts(const SegmentJob& job) {
  const SymbolContexts* contexts = nullptr;
  for (const uint32_t number : job.segment.referred_to) {
    // A later dictionary that has kept nothing sets the pointer back to null, so the search does
    // not fall back on an earlier one.
    if (const auto* dictionary = job.segments.FindResult<CJBig2_SymbolDictionary>(number))
      contexts = dictionary->retained_contexts ? &*dictionary->retained_contexts : nullptr;
  }
  return contexts;
}

// 7.4.2.2, step 3.
Result PrepareContexts(const SegmentJob& job, const DictionaryHeader& header,
                       SymbolContexts& contexts) {
  const CJBig2_SymbolDictionaryDecoder& p = header.procedure;
  // A count of zero leaves the array empty: Huffman coding has no use for generic contexts, nor a
  // dictionary without SDREFAGG for refinement contexts.
  const size_t generic_count = header.SDHUFF() ? 0 : GenericContextCount(p.SDTEMPLATE);
  const size_t refinement_count = p.SDREFAGG ? p.SDRTEMPLATE.ContextCount() : 0;
  if (!contexts.generic.Resize(generic_count) || !contexts.refinement.Resize(refinement_count))
    return Result::kInvalid;

  const SymbolContexts* retained = header.InheritsContexts() ? FindRetainedContexts(job) : nullptr;
  if (!retained) return Result::kOk;
  // Kept arrays may be longer than needed, and then just their front is copied. Shorter ones would
  // make copy_n read past their end.
  if (retained->generic.size() < generic_count || retained->refinement.size() < refinement_count)
    return job.Fail(Result::kInvalid, "symbol dictionary segment : context overflow.");
  std::copy_n(retained->generic.begin(), generic_count, contexts.generic.begin());
  std::copy_n(retained->refinement.begin(), refinement_count, contexts.refinement.begin());
  return Result::kOk;
}

std::optional<CJBig2_SymbolDictionary> DecodeDictionary(const SegmentJob& job,
                                                        const DictionaryHeader& header) {
  // `tables` holds bare pointers that may lead into `standard`, so `standard` has to live until
  // the decoding is over.
  StandardTables standard(job.module);
  SymbolTables tables = {};
  SymbolContexts contexts(job.module);
  if (header.SDHUFF() && SelectSymbolTables(job, header, standard, tables) != Result::kOk)
    return std::nullopt;
  if (PrepareContexts(job, header, contexts) != Result::kOk) return std::nullopt;

  const auto decode_arith = [&](CJBig2_MQDecoder& mq) {
    return header.procedure.DecodeArith(mq, contexts);
  };
  auto dictionary = header.SDHUFF() ? header.procedure.DecodeHuffman(job.reader, tables, contexts)
                                    : WithMQDecoder(job, decode_arith);
  // The procedure trains the contexts in place, so they are moved out only once it has finished; a
  // later dictionary inherits their final state.
  if (dictionary && header.RetainsContexts()) dictionary->retained_contexts = std::move(contexts);
  return dictionary;
}

}  // namespace

Result DecodeSymbolDictionarySegment(const SegmentJob& job, CJBig2_GlobalSymbolCache* cache,
                                     int32_t global_key) {
  DictionaryHeader header{.procedure = {.module = job.module}};
  if (!ReadHeader(job.reader, header))
    return job.Fail(Result::kTooShort, "symbol dictionary segment : data header too short.");
  if (std::max(header.procedure.SDNUMEXSYMS, header.procedure.SDNUMNEWSYMS) > kMaxSymbols)
    return job.Fail(Result::kOverLimit, "symbol dictionary segment : too many export/new symbols.");
  if (!AllReferredSegmentsExist(job))
    return job.Fail(Result::kInvalid, "symbol dictionary segment : can't find refered to segments");

  // The cache holds symbols, not the contexts that decoding them has trained.
  if (header.RetainsContexts()) cache = nullptr;
  // The data offset tells apart dictionaries that share a global_key. The lookup comes before the
  // input symbols are gathered, so a hit spares both that and the decoding.
  const CJBig2_GlobalSymbolCache::Key key{global_key, job.segment.data_offset};
  if (const auto* cached = cache ? cache->Find(key) : nullptr)
    return KeepResult(job, cached->Copy());

  SymbolList input_symbols(job.module);
  if (!GatherSymbols(job, input_symbols)) return Result::kInvalid;
  // SDINSYMS is a span over input_symbols, which must stay alive and unchanged until
  // DecodeDictionary returns.
  header.procedure.SDINSYMS = input_symbols;
  header.procedure.budget = &job.budget;
  auto dictionary = DecodeDictionary(job, header);
  if (dictionary && cache) {
    // The cache gets a copy of its own because `dictionary` moves into the segment below. If the
    // copy fails, nothing is cached and the segment still gets its result.
    if (auto copy = dictionary->Copy()) cache->Store(key, std::move(*copy));
  }
  return KeepResult(job, std::move(dictionary));
}

}  // namespace jbig2
