#include "jbig2/decode_context.h"

#include <algorithm>
#include <utility>

namespace jbig2 {
namespace {

constexpr size_t kMinSegmentHeaderSize = 11;
// What follows a segment whose length is of no use: a row count (7.2.7).
constexpr size_t kRowCountSize = 4;

bool IsFailure(Result result) { return result < Result::kOk; }

ContextPtr NewContext(CJBig2_Module* module, std::span<const uint8_t> data, StreamKind kind) {
  if (data.size() > kMaxStreamSize) return nullptr;
  return ContextPtr(JBig2_NewObject<CJBig2_DecodeContext>(module, data, kind));
}

// Lists the segment whose header comes next.
Result AppendSegment(CJBig2_DecodeContext& context) {
  CJBig2_SegmentRecord segment(context.module);
  const Result result = ReadSegmentHeader(context.module, context.reader, segment);
  if (result != Result::kOk) return result;
  return context.segments.records.Append(std::move(segment)) ? Result::kOk : Result::kInvalid;
}

// D.2: all headers come first, closed by that of the end-of-file segment.
Result ReadAllSegmentHeaders(CJBig2_DecodeContext& context) {
  auto& records = context.segments.records;
  while (context.reader.BytesLeft() > kMinSegmentHeaderSize) {
    if (const Result result = AppendSegment(context); result != Result::kOk) return result;
    if (records[records.size() - 1].type == SegmentType::kEndOfFile) break;
  }
  return Result::kOk;
}

// D.4.
Result ReadFileHeader(CJBig2_DecodeContext& context) {
  ByteReader& in = context.reader.bytes();
  const auto id = in.Bytes(sizeof kFileId);
  if (id && !std::ranges::equal(*id, kFileId))
    return Fail(context.module, Result::kNotJbig2, "not jbig2 file");
  const auto flags = id ? in.U8() : std::nullopt;
  const bool has_page_count = flags && !Bit(*flags, 1);
  if (!flags || (has_page_count && !in.U32BE()))
    return Fail(context.module, Result::kTooShort, "file header too short.");

  const bool sequential = Bit(*flags, 0);
  context.kind = sequential ? StreamKind::kSequentialFile : StreamKind::kRandomAccessFile;
  return sequential ? Result::kOk : ReadAllSegmentHeaders(context);
}

// A pause inside the region holds only when its decoder has reached the end of the data.
Result DecodeGenericRegion(CJBig2_DecodeContext& context, const SegmentJob& job, IKV_Pause* pause) {
  auto& region = context.paused_region;
  if (!region) region.emplace(context.module);
  Result result;
  do {
    result = region->Decode(job, pause);
  } while (result == Result::kOk && region->paused() && context.reader.BytesLeft() > 0);
  if (result != Result::kOk || !region->paused()) region.reset();
  return result;
}

Result EndStripe(const SegmentJob& job) {
  const auto last_row = ByteReader(job.reader.Rest()).U32BE();
  if (last_row && job.segment.data_length >= sizeof *last_row) job.page.EndStripe(*last_row);
  job.reader.Skip(job.segment.data_length);
  return Result::kOk;
}

// A page that a second page information replaces is never shown, and a few bytes could make and
// fill pages of gigabytes that way. The replaced page is paid for without its own allowance, and
// the budget serves the new page alone.
Result BeginPage(CJBig2_DecodeContext& context) {
  if (context.page.has_begun()) {
    context.page_area_ahead = 0;
    context.budget.ServePage(0);
    if (!context.budget.Spend(context.page.Area())) return Result::kInvalid;
  }
  return context.page.Begin(context.reader);
}

// Whether decoding that reaches a segment of this type before any page information ends there:
// the end of the page or of the file, or a region, which needs a page.
bool EndsBeforeAnyPage(SegmentType type) {
  using enum SegmentType;
  switch (type) {
    case kIntermediateText:
    case kImmediateText:
    case kImmediateLosslessText:
    case kIntermediateHalftone:
    case kImmediateHalftone:
    case kImmediateLosslessHalftone:
    case kIntermediateGeneric:
    case kImmediateGeneric:
    case kImmediateLosslessGeneric:
    case kIntermediateRefinement:
    case kImmediateRefinement:
    case kImmediateLosslessRefinement:
    case kEndOfPage:
    case kEndOfFile: return true;
    default: return false;
  }
}

// Calls `visit` with the type and the data of each segment not yet decoded, in order, until it
// answers false or a segment's length is unknown. A random-access file has its headers read, and
// the data parts follow them in order. Reads each header once.
template <typename Visit>
void ForEachSegmentAhead(const CJBig2_DecodeContext& context, Visit visit) {
  const auto data = context.reader.data();
  const auto part = [&](uint64_t offset, uint32_t length) {
    const auto rest = data.subspan(std::min<uint64_t>(offset, data.size()));
    return rest.first(std::min<uint64_t>(length, rest.size()));
  };
  if (context.kind == StreamKind::kRandomAccessFile) {
    uint64_t offset = context.reader.position();
    for (const CJBig2_SegmentRecord& segment : context.segments.records) {
      if (!visit(segment.type, part(offset, segment.data_length)) ||
          segment.data_length == kUnknownLength)
        return;
      offset += segment.data_length;
    }
    return;
  }
  ByteReader in(context.reader.Rest());
  while (in.remaining() >= kMinSegmentHeaderSize) {
    const auto segment = SkipSegmentHeader(in);
    if (!segment) return;
    const uint64_t offset = data.size() - in.remaining();
    if (!visit(segment->type, part(offset, segment->data_length)) ||
        segment->data_length == kUnknownLength || !in.Skip(segment->data_length))
      return;
  }
}

// The page that the stream's first page information segment makes, found before decoding, so that
// the dictionaries that come before that segment, or before the stripes of a page of unknown
// height, may spend as much as those after them. A page of unknown height counts down to the end of
// its last stripe. 0 when no page information comes before a segment of unknown length, or
// before decoding would end without a page, so that a page that is never made buys nothing.
int64_t PageAreaAhead(const CJBig2_DecodeContext& context) {
  std::optional<std::span<const uint8_t>> page;
  int64_t stripe_rows = 0;
  ForEachSegmentAhead(context, [&](SegmentType type, std::span<const uint8_t> data) {
    if (!page) {
      if (type == SegmentType::kPageInformation) page = data;
      return !EndsBeforeAnyPage(type);
    }
    if (type == SegmentType::kPageInformation || type == SegmentType::kEndOfPage ||
        type == SegmentType::kEndOfFile)
      return false;
    // The page ends at the last end of a stripe, unless a region comes after it.
    if (type == SegmentType::kEndOfStripe) {
      const auto last_row = ByteReader(data).U32BE();
      stripe_rows = last_row ? int64_t{*last_row} + 1 : 0;
    } else if (EndsBeforeAnyPage(type)) {
      stripe_rows = 0;
    }
    return true;
  });
  return page ? PageAreaOf(*page, stripe_rows) : 0;
}

Result DecodeSegment(CJBig2_DecodeContext& context, CJBig2_SegmentRecord& segment,
                     IKV_Pause* pause) {
  const SegmentJob job{context.module,   context.reader, segment,
                       context.segments, context.page,   context.budget};
  const auto region = [&](auto handler) {
    return job.page.has_begun() ? handler(job)
                                : job.Fail(Result::kInvalid, "segment syntax error.");
  };

  using enum SegmentType;
  switch (segment.type) {
    case kSymbolDictionary:
      return DecodeSymbolDictionarySegment(job, context.cache, context.global_key);
    case kPatternDictionary: return DecodePatternDictionarySegment(job);
    case kTable: return DecodeTableSegment(job);
    case kIntermediateText:
    case kImmediateText:
    case kImmediateLosslessText: return region(DecodeTextRegionSegment);
    case kIntermediateHalftone:
    case kImmediateHalftone:
    case kImmediateLosslessHalftone: return region(DecodeHalftoneRegionSegment);
    case kIntermediateRefinement:
    case kImmediateRefinement:
    case kImmediateLosslessRefinement: return region(DecodeRefinementRegionSegment);
    case kIntermediateGeneric:
    case kImmediateGeneric:
    case kImmediateLosslessGeneric:
      return region([&](const SegmentJob&) { return DecodeGenericRegion(context, job, pause); });
    case kPageInformation: return BeginPage(context);
    case kEndOfPage: return Result::kEndOfPage;
    case kEndOfStripe: return EndStripe(job);
    case kEndOfFile: return Result::kEndOfData;
    case kProfiles:
    case kExtension: context.reader.Skip(segment.data_length); break;
  }
  return Result::kOk;
}

// The declared length decides where the next segment begins, wherever the handler stopped.
void LeaveSegment(CJBig2_DataReader& reader, CJBig2_SegmentRecord& segment) {
  const uint64_t end = uint64_t{segment.data_offset} + segment.data_length;
  if (segment.data_length == kUnknownLength || end > UINT32_MAX) {
    reader.Align();
    reader.Skip(kRowCountSize);
  } else {
    reader.MoveTo(end);
  }
  segment.end_offset = reader.position();
}

// Makes the segment after the decoded ones ready for decoding.
Result EnterSegment(CJBig2_DecodeContext& context) {
  SegmentList& segments = context.segments;
  if (context.kind == StreamKind::kRandomAccessFile) {
    if (segments.decoded_count == segments.records.size()) return Result::kEndOfData;
  } else {
    if (context.reader.BytesLeft() < kMinSegmentHeaderSize) return Result::kEndOfData;
    if (const Result result = AppendSegment(context); result != Result::kOk) return result;
  }
  segments.records[segments.decoded_count].data_offset = context.reader.position();
  return Result::kOk;
}

bool ShouldPause(const CJBig2_DecodeContext& context, IKV_Pause* pause) {
  const bool more = context.kind == StreamKind::kRandomAccessFile || context.reader.BytesLeft() > 0;
  return more && pause && context.page.IsSettled() && pause->NeedToPauseNow();
}

// Answers kOk for a pause, and otherwise what ended the page.
Result DecodeSegments(CJBig2_DecodeContext& context, IKV_Pause* pause) {
  if (context.kind == StreamKind::kFile) {
    if (const Result result = ReadFileHeader(context); result != Result::kOk) return result;
  }
  if (!context.global && context.segments.decoded_count == 0 && !context.page.bitmap()) {
    context.page_area_ahead = PageAreaAhead(context);
    context.budget.ServePage(context.page_area_ahead);
  }
  do {
    if (!context.paused_region) {
      if (const Result result = EnterSegment(context); result != Result::kOk) return result;
    }
    // It may have grown, or been replaced; a page of unknown height has its stripes to come.
    if (context.page.bitmap())
      context.budget.ServePage(std::max(context.page.Area(), context.page_area_ahead));
    CJBig2_SegmentRecord& segment = context.segments.records[context.segments.decoded_count];
    const Result result =
        DecodeSegment(context, segment, context.page.IsSettled() ? pause : nullptr);
    if (result != Result::kOk || context.paused_region) return result;
    LeaveSegment(context.reader, segment);
    if (!context.segments.AddDecoded()) return Result::kInvalid;
  } while (!ShouldPause(context, pause));
  return Result::kOk;
}

Result DecodeGlobals(CJBig2_DecodeContext& context) {
  if (!context.global_context) return Result::kOk;
  const Result result = JBig2_ContinueContext(*context.global_context, nullptr);
  if (result != Result::kOk) context.status = JBig2_DecodeStatus::kFailed;
  return result;
}

}  // namespace
}  // namespace jbig2

using jbig2::Result;

jbig2::ContextPtr JBig2_CreateContext(CJBig2_Module* module, const JBig2_EmbeddedStream& stream,
                                      jbig2::StreamKind kind, CJBig2_GlobalSymbolCache* cache) {
  auto context = jbig2::NewContext(module, stream.data, kind);
  if (!context || stream.globals.empty()) return context;

  auto globals = jbig2::NewContext(module, stream.globals, jbig2::StreamKind::kEmbedded);
  if (!globals) return nullptr;
  globals->global = true;
  globals->cache = cache;
  globals->global_key = stream.global_key;
  context->segments.globals = &globals->segments;
  context->global_context = std::move(globals);
  return context;
}

void JBig2_DestroyContext(CJBig2_DecodeContext* context) {
  if (context) JBig2_DeleteObject(context);
}

Result JBig2_DecodeFirstPage(CJBig2_DecodeContext& context, const JBig2_PageBuffer& buffer,
                             IKV_Pause* pause) {
  // The dictionaries of the global data serve this page.
  if (context.global_context)
    context.global_context->budget.ServePage(int64_t{buffer.width} * buffer.height);
  if (const Result result = jbig2::DecodeGlobals(context); result != Result::kOk) return result;
  context.page.UseCallerBuffer(
      CJBig2_Bitmap::Wrap(context.module, buffer.width, buffer.height, buffer.pitch, buffer.data));
  if (!pause || !pause->NeedToPauseNow()) return JBig2_ContinueContext(context, pause);
  context.status = JBig2_DecodeStatus::kPaused;
  return Result::kOk;
}

Result JBig2_DecodeFirstPageBitmap(CJBig2_DecodeContext& context, JBig2_PageBuffer& page,
                                   IKV_Pause* pause) {
  if (context.global_context && context.kind == jbig2::StreamKind::kEmbedded)
    context.global_context->budget.ServePage(jbig2::PageAreaAhead(context));
  if (const Result result = jbig2::DecodeGlobals(context); result != Result::kOk) return result;
  if (const Result result = JBig2_ContinueContext(context, pause); result != Result::kOk)
    return result;
  CJBig2_Bitmap* bitmap = context.page.bitmap();
  if (!bitmap) return Result::kInvalid;
  page = {bitmap->width(), bitmap->height(), bitmap->stride(), bitmap->ReleasePixels()};
  return Result::kOk;
}

Result JBig2_ContinueContext(CJBig2_DecodeContext& context, IKV_Pause* pause) {
  if (context.status == JBig2_DecodeStatus::kFinished) return Result::kOk;
  if (context.status == JBig2_DecodeStatus::kFailed) return Result::kInvalid;

  context.status = JBig2_DecodeStatus::kDecoding;
  Result result = jbig2::DecodeSegments(context, pause);
  if (result == Result::kOk) {
    context.status = JBig2_DecodeStatus::kPaused;
    return result;
  }
  if (!jbig2::IsFailure(result)) result = context.page.Finish();
  context.status =
      result == Result::kOk ? JBig2_DecodeStatus::kFinished : JBig2_DecodeStatus::kFailed;
  return result;
}

bool JBig2_CollectSegments(const CJBig2_DecodeContext& context, HeapArray<uint8_t>& first,
                           HeapArray<uint8_t>& all) {
  const auto segments = std::span(context.segments.records).first(context.segments.decoded_count);
  if (context.status != JBig2_DecodeStatus::kFinished || segments.empty() ||
      context.kind == jbig2::StreamKind::kRandomAccessFile) {
    return false;
  }
  // Sequential segments follow one another without a gap.
  const auto bytes = [&](const CJBig2_SegmentRecord& from, const CJBig2_SegmentRecord& to) {
    return context.reader.data().subspan(from.header_offset, to.end_offset - from.header_offset);
  };

  HeapArray<uint8_t> pageless;
  for (const CJBig2_SegmentRecord& segment : segments) {
    if (segment.page_association != 0) continue;
    if (!pageless.empty() || !pageless.Assign(bytes(segment, segment))) return false;
  }
  if (!all.Assign(bytes(segments.front(), segments.back()))) return false;
  first = std::move(pageless);
  return true;
}
