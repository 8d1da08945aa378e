/*
 * Decodes JBIG2 in two forms, a standalone file and a stream embedded in a PDF, into a page buffer
 * of the caller. A start call builds a context in the decode state; while the status is kPaused,
 * ContinueDecode carries on from there. DecodeFile and Decode make the start call with a state of
 * their own and report only whether it finished. Embedded pages are cleared before decoding and
 * inverted once at the end, while file pages are not inverted here.
 */
#include "jbig2/codec_module.h"

#include <algorithm>

#include "jbig2/decode_context.h"

struct CCodec_Jbig2DecodeState : CKV_Object {
  HeapArray<uint8_t> file;  // outlives the context that reads it
  jbig2::ContextPtr context;
  // Set by the start call, so that ContinueDecode knows whether the finished page has to be
  // inverted.
  bool file_form = false;
  void* caller_value = nullptr;
};

namespace {

using enum JBig2_DecodeStatus;

// Dividing keeps the test itself from overflowing. It is strict: with b = 4 the limit is
// 1073741823, and a has to be below it.
bool ProductFits(uint32_t a, uint32_t b) { return b == 0 || a < UINT32_MAX / b; }

bool IsUsable(const JBig2_PageBuffer& page) {
  // A pitch that covers the width is not negative either, which the size_t cast in StartEmbedded
  // relies on.
  return page.width >= 0 && page.height >= 0 && page.pitch >= CeilDiv(page.width, 8) &&
         (page.data || page.pitch == 0 || page.height == 0);
}

// Some producers embed a whole one-page sequential file.
std::span<const uint8_t> SkipFileHeader(std::span<const uint8_t> data) {
  constexpr uint8_t kSequentialWithOnePage[] = {0x01, 0, 0, 0, 1};
  ByteReader in(data);
  const auto takes = [&](std::span<const uint8_t> expected) {
    const auto bytes = in.Bytes(expected.size());
    return bytes && std::ranges::equal(*bytes, expected);
  };
  // Each call moves the reader on, so the order counts. A mismatch, or a header with nothing after
  // it, gives back the data whole.
  return takes(jbig2::kFileId) && takes(kSequentialWithOnePage) && !in.AtEnd() ? in.Rest() : data;
}

// PDF has 1 for white.
JBig2_DecodeStatus InvertWhenFinished(CJBig2_DecodeContext& context) {
  // A paused page stays as decoded, since inverting it early would spoil what later segments are
  // combined with.
  if (context.status == kFinished) context.page.bitmap()->Invert();
  return context.status;
}

}  // namespace

void* CPDF_Jbig2Interface::Alloc(uint32_t size) { return KV_AllocArray(size, 1); }

void* CPDF_Jbig2Interface::AllocArray(uint32_t unit_size, uint32_t count) {
  return ProductFits(unit_size, count) ? Alloc(unit_size * count) : nullptr;
}

void* CPDF_Jbig2Interface::AllocArray2(uint32_t unit_size, uint32_t count, uint32_t count2) {
  // count * count2 is checked before it is formed; AllocArray then checks the product with
  // unit_size.
  return ProductFits(count, count2) ? AllocArray(unit_size, count * count2) : nullptr;
}

void* CPDF_Jbig2Interface::Realloc(void* block, uint32_t size) {
  return KV_ReallocArray(block, size, 1);
}

void CPDF_Jbig2Interface::Free(void* block) { KV_Free(block); }

bool CCodec_Jbig2Module::DecodeFile(IKV_FileRead* file, JBig2_PageBuffer& page) {
  CCodec_Jbig2DecodeState state;
  return StartDecodeFile(&state, file, page, nullptr) == kFinished;
}

bool CCodec_Jbig2Module::Decode(const JBig2_EmbeddedStream& stream, const JBig2_PageBuffer& page) {
  CCodec_Jbig2DecodeState state;
  return StartEmbedded(state, nullptr, stream, page, nullptr) == kFinished;
}

CCodec_Jbig2DecodeState* CCodec_Jbig2Module::CreateDecodeState() {
  return new CCodec_Jbig2DecodeState;
}

JBig2_DecodeStatus CCodec_Jbig2Module::StartDecodeFile(CCodec_Jbig2DecodeState* state,
                                                       IKV_FileRead* file, JBig2_PageBuffer& page,
                                                       IKV_Pause* pause) {
  if (!state) return kNoState;
  // The old context reads state->file, so it goes before the buffer is replaced.
  state->context.reset();
  state->file_form = true;
  const int64_t size = file ? file->GetSize() : -1;
  // An empty file has no header, which is no shortage of memory.
  if (size <= 0 || std::cmp_greater(size, jbig2::kMaxStreamSize)) return kFailed;
  if (!state->file.AllocateUninitialized(size)) return kOutOfMemory;
  if (!file->ReadBlock(state->file.data(), 0, state->file.size())) return kFailed;

  auto context = JBig2_CreateContext(&memory_, {state->file}, jbig2::StreamKind::kFile, nullptr);
  if (!context || JBig2_DecodeFirstPageBitmap(*context, page, pause) != jbig2::Result::kOk)
    return kFailed;
  // Kept only on success, so after a failure ContinueDecode finds no context and returns kFailed.
  state->context = std::move(context);
  return state->context->status;
}

JBig2_DecodeStatus CCodec_Jbig2Module::StartDecode(CCodec_Jbig2DecodeState* state,
                                                   CJBig2_GlobalSymbolCache*& cache,
                                                   const JBig2_EmbeddedStream& stream,
                                                   const JBig2_PageBuffer& page, IKV_Pause* pause,
                                                   void* caller_value) {
  if (!state) return kNoState;
  // A new cache stays in the caller's variable, to be passed again with the next stream; nothing
  // here deletes it.
  if (!cache) cache = new CJBig2_GlobalSymbolCache;
  if (!cache) return kFailed;
  state->caller_value = caller_value;
  return StartEmbedded(
      *state, cache, {SkipFileHeader(stream.data), stream.globals, stream.global_key}, page, pause);
}

JBig2_DecodeStatus CCodec_Jbig2Module::StartEmbedded(CCodec_Jbig2DecodeState& state,
                                                     CJBig2_GlobalSymbolCache* cache,
                                                     const JBig2_EmbeddedStream& stream,
                                                     const JBig2_PageBuffer& page,
                                                     IKV_Pause* pause) {
  state.context.reset();
  state.file_form = false;
  if (!IsUsable(page)) return kFailed;
  KV_MemSet(page.data, 0, static_cast<size_t>(page.pitch) * page.height);
  state.context = JBig2_CreateContext(&memory_, stream, jbig2::StreamKind::kEmbedded, cache);
  if (!state.context) return kFailed;
  JBig2_DecodeFirstPage(*state.context, page, pause);
  return InvertWhenFinished(*state.context);
}

JBig2_DecodeStatus CCodec_Jbig2Module::ContinueDecode(CCodec_Jbig2DecodeState* state,
                                                      IKV_Pause* pause) {
  if (!state) return kNoState;
  if (!state->context) return kFailed;
  CJBig2_DecodeContext& context = *state->context;
  // Also keeps a page that finished in the start call from being inverted twice.
  if (context.status != kPaused) return context.status;

  JBig2_ContinueContext(context, pause);
  const JBig2_DecodeStatus status = state->file_form ? context.status : InvertWhenFinished(context);
  // status is a copy, since reset() destroys what `context` refers to. A later call then gives
  // kFailed.
  if (status == kFinished) state->context.reset();
  return status;
}

bool CCodec_Jbig2Module::CollectSegmentData(CCodec_Jbig2DecodeState* state,
                                            HeapArray<uint8_t>& first, HeapArray<uint8_t>& all) {
  // Emptied first, so a call without a context leaves nothing from an earlier one.
  first.Reset();
  all.Reset();
  return state && state->context && JBig2_CollectSegments(*state->context, first, all);
}

void CCodec_Jbig2Module::DestroyDecodeState(CCodec_Jbig2DecodeState* state) { delete state; }
