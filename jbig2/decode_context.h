// Walks one JBIG2 stream segment by segment, up to the end of its first page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "codec/jbig2/jbig2_module.h"
#include "jbig2/segments/handlers.h"

struct CJBig2_DecodeContext;

// Ignores null. Pixels that were handed to the caller stay.
void JBig2_DestroyContext(CJBig2_DecodeContext* context);

namespace jbig2 {

// T.88 Annex D. A file's organisation is known once its header has been read.
enum class StreamKind { kFile, kSequentialFile, kRandomAccessFile, kEmbedded };

inline constexpr size_t kMaxStreamSize = 0x10000000;
inline constexpr uint8_t kFileId[] = {0x97, 0x4A, 0x42, 0x32, 0x0D, 0x0A, 0x1A, 0x0A};

struct ContextDeleter {
  void operator()(CJBig2_DecodeContext* context) const { JBig2_DestroyContext(context); }
};
using ContextPtr = std::unique_ptr<CJBig2_DecodeContext, ContextDeleter>;

}  // namespace jbig2

struct CJBig2_DecodeContext {
  CJBig2_DecodeContext(CJBig2_Module* module, std::span<const uint8_t> data, jbig2::StreamKind kind)
      : module(module),
        kind(kind),
        reader(data),
        segments(module),
        page(module),
        budget(data.size()) {}

  CJBig2_Module* const module;
  jbig2::StreamKind kind;
  JBig2_DecodeStatus status = JBig2_DecodeStatus::kNotStarted;
  CJBig2_DataReader reader;
  jbig2::ContextPtr global_context;
  jbig2::SegmentList segments;
  jbig2::Page page;
  jbig2::WorkBudget budget;
  // The first page as found before decoding, down to its last stripe; 0 once another replaces it.
  int64_t page_area_ahead = 0;
  std::optional<jbig2::GenericRegionSegment> paused_region;

  // Set only in a context over global data, which serves the page of the stream that uses it.
  bool global = false;
  CJBig2_GlobalSymbolCache* cache = nullptr;
  int32_t global_key = 0;
};

// The stream's bytes must outlive the context. `cache` may be null. Null for more than 256 MiB of
// data, and when memory runs out.
jbig2::ContextPtr JBig2_CreateContext(CJBig2_Module* module, const JBig2_EmbeddedStream& stream,
                                      jbig2::StreamKind kind, CJBig2_GlobalSymbolCache* cache);

// The next three answer kOk both when finished and when paused; the context's status tells which.

// Decodes into the caller's buffer, with 1 for black.
jbig2::Result JBig2_DecodeFirstPage(CJBig2_DecodeContext& context, const JBig2_PageBuffer& buffer,
                                    IKV_Pause* pause);

// Decodes into a page of the stream's own size, whose pixels the caller frees through the module.
// A stream without a page fails.
jbig2::Result JBig2_DecodeFirstPageBitmap(CJBig2_DecodeContext& context, JBig2_PageBuffer& page,
                                          IKV_Pause* pause);

jbig2::Result JBig2_ContinueContext(CJBig2_DecodeContext& context, IKV_Pause* pause);

// As ICodec_Jbig2Module::CollectSegmentData. A failure leaves the outputs alone.
bool JBig2_CollectSegments(const CJBig2_DecodeContext& context, HeapArray<uint8_t>& first,
                           HeapArray<uint8_t>& all);
