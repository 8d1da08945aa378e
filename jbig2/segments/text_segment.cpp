// Text region segments (T.88 7.4.3).

#include <algorithm>

#include "jbig2/segments/common.h"
#include "jbig2/text_region.h"

namespace jbig2 {
namespace {

// 7.4.3.1.2.
constexpr TableField kTableFields[kInstanceFieldCount] = {
    {"SBHUFFFS", 0, 2, kB6, 2},    {"SBHUFFDS", 2, 2, kB8, 3},     {"SBHUFFDT", 4, 2, kB11, 3},
    {"SBHUFFRDW", 6, 2, kB14, 2},  {"SBHUFFRDH", 8, 2, kB14, 2},   {"SBHUFFRDX", 10, 2, kB14, 2},
    {"SBHUFFRDY", 12, 2, kB14, 2}, {"SBHUFFRSIZE", 14, 1, kB1, 1},
};

struct TextHeader {
  JBig2_RegionField field = {};
  bool SBHUFF = false;
  uint16_t huffman_flags = 0;
  CJBig2_TextRegionDecoder procedure;
};

// 7.4.3.1.
bool ReadHeader(CJBig2_DataReader& reader, TextHeader& header) {
  uint16_t flags = 0;
  if (!header.field.Read(reader) || !JBig2_ReadUint16BE(reader, flags)) return false;
  CJBig2_TextRegionDecoder& p = header.procedure;
  p.SBW = header.field.width;
  p.SBH = header.field.height;
  header.SBHUFF = Bit(flags, 0);
  p.SBREFINE = Bit(flags, 1);
  p.LOGSBSTRIPS = Bits(flags, 2, 2);
  p.REFCORNER = static_cast<Corner>(Bits(flags, 4, 2));
  p.TRANSPOSED = Bit(flags, 6);
  p.SBCOMBOP = ComposeOpFromField(Bits(flags, 7, 2));
  p.SBDEFPIXEL = Bit(flags, 9);
  // A signed five-bit number: bits 10 to 13 give the low part and bit 14 weighs -16. A field of 29
  // (binary 11101) yields 13 - 16 = -3; the range is -16 to 15.
  p.SBDSOFFSET = static_cast<int32_t>(Bits(flags, 10, 4)) - (Bit(flags, 14) ? 16 : 0);
  p.SBRTEMPLATE.number = Bits(flags, 15, 1);
  // The first two items are present only when the flags ask for them. Reading one that is absent
  // would take its bytes from the instance count.
  return (!header.SBHUFF || JBig2_ReadUint16BE(reader, header.huffman_flags)) &&
         (!p.SBREFINE || ReadRefinementAt(reader, p.SBRTEMPLATE)) &&
         JBig2_ReadUint32BE(reader, p.SBNUMINSTANCES);
}

std::optional<CJBig2_Bitmap> DecodeHuffman(const SegmentJob& job, const TextHeader& header,
                                           Contexts& contexts) {
  // The number of codes comes from SBSYMS, so the caller must have set it by now.
  const auto SBSYMCODES = ReadSymbolIdCode(job.module, job.reader, header.procedure.SBSYMS.size());
  if (!SBSYMCODES) {
    job.module->ReportError("text region segment: symbol ID huffman table decode failure!");
    return std::nullopt;
  }
  // The instance data starts on a byte boundary, so the bits left over from the ID code are
  // dropped.
  job.reader.Align();

  const auto permitted = [&](const TableField& f) { return f.IsPermitted(header.huffman_flags); };
  if (!std::ranges::all_of(kTableFields, permitted)) {
    job.module->ReportError(
        "text region segment : SBHUFFFS=2 or SBHUFFRDW=2 or SBHUFFRDH=2 or SBHUFFRDX=2 or "
        "SBHUFFRDY=2 is not permitted");
    return std::nullopt;
  }
  StandardTables standard(job.module);
  // `codes` points to SBSYMCODES and to tables that `standard` may own, so both locals must
  // outlive the decoding call at the end.
  InstanceCodes codes{.SBSYMCODES = &*SBSYMCODES};
  if (SelectTables(job, kTableFields, header.huffman_flags,
                   "text region segment : %s can't find user supplied table", standard,
                   codes.tables) != Result::kOk) {
    return std::nullopt;
  }
  return header.procedure.DecodeHuffman(job.reader, codes, contexts);
}

}  // namespace

Result DecodeTextRegionSegment(const SegmentJob& job) {
  TextHeader header{.procedure = {.module = job.module}};
  if (!ReadHeader(job.reader, header))
    return job.Fail(Result::kTooShort, "text region segment : data header too short.");
  if (!AllReferredSegmentsExist(job))
    return job.Fail(Result::kInvalid, "text region segment : can't find refered to segments");

  // A value here ends the segment without decoding, whatever result it carries. Asking before the
  // symbols are gathered spares that work too.
  if (const auto settled = SettleOrPayForDecoding(job, header.field)) return *settled;

  CJBig2_TextRegionDecoder& procedure = header.procedure;
  procedure.budget = &job.budget;
  SymbolList symbols(job.module);
  Contexts contexts(job.module);
  // Without SBREFINE no instance is refined, so the contexts are sized to zero.
  if (!GatherSymbols(job, symbols) ||
      !contexts.Resize(procedure.SBREFINE ? procedure.SBRTEMPLATE.ContextCount() : 0)) {
    return Result::kInvalid;
  }
  // A span over the local list, which must not change until the region is decoded. It has to be
  // set before DecodeHuffman, which sizes the symbol ID code by it.
  procedure.SBSYMS = symbols;

  const auto decode_arith = [&](CJBig2_MQDecoder& mq) {
    return procedure.DecodeArith(mq, contexts);
  };
  return DeliverRegion(
      job, header.field,
      header.SBHUFF ? DecodeHuffman(job, header, contexts) : WithMQDecoder(job, decode_arith));
}

}  // namespace jbig2
