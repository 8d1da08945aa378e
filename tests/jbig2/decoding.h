// Ways to run a whole stream through the decoder.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/streams/memory_stream.h"
#include "jbig2/codec_module.h"
#include "jbig2/decode_context.h"
#include "tests/support/codec/tiff_strip.h"
#include "tests/support/jbig2/streams.h"

namespace jbig2_test {

using enum JBig2_ComposeOp;
using jbig2::SegmentType;

// Closed by an end-of-block code.
inline Bytes Group4(const Picture& picture) {
  return codec_test::TiffStrip({COMPRESSION_CCITTFAX4, picture.width(), picture.height(), 1, 1},
                               picture.Packed())
      .Encoded();
}

// Starts the decode and resumes it for as long as it reports a pause. Any end other than kFinished
// gives nullopt, so a test can tell a failed decode from a blank page.
inline std::optional<Picture> DecodeFile(Bytes bytes, IKV_Pause* pause = nullptr) {
  CCodec_Jbig2Module module;
  // The stream is made over the buffer of `bytes`, a by-value parameter that outlives every local
  // here.
  const auto file = KV_CreateMemoryStream(bytes.data(), bytes.size(), false);
  CCodec_Jbig2DecodeState* state = module.CreateDecodeState();
  JBig2_PageBuffer page;
  JBig2_DecodeStatus status = module.StartDecodeFile(state, file.get(), page, pause);
  while (status == JBig2_DecodeStatus::kPaused) status = module.ContinueDecode(state, pause);
  // Destroyed before the status is looked at, so that both returns below release it.
  module.DestroyDecodeState(state);
  // Takes ownership before the status check, so rows left by a failed decode are freed as well.
  const HeapPtr<uint8_t> pixels(page.data);
  if (status != JBig2_DecodeStatus::kFinished) return std::nullopt;
  return Picture::FromRows(page);
}

// A document with its cache, which decodes embedded streams into buffers without padding.
class Document {
 public:
  // The pointer starts as null, which delete accepts, so a document that decoded nothing may be
  // destroyed too.
  ~Document() { delete cache_; }

  // Passes the same `cache_` to every call, so what one decode leaves there can serve the next one
  // on this document.
  std::optional<Picture> Decode(const JBig2_EmbeddedStream& stream, int width, int height,
                                IKV_Pause* pause = nullptr) {
    Bytes rows = Picture(width, height, true).Packed();
    // The pitch is the width rounded up to whole bytes: 21 pixels take (21 + 7) / 8 = 3.
    const JBig2_PageBuffer page{width, height, (width + 7) / 8, rows.data()};
    CCodec_Jbig2DecodeState* state = module_.CreateDecodeState();
    JBig2_DecodeStatus status = module_.StartDecode(state, cache_, stream, page, pause);
    while (status == JBig2_DecodeStatus::kPaused) status = module_.ContinueDecode(state, pause);
    module_.DestroyDecodeState(state);
    if (status != JBig2_DecodeStatus::kFinished) return std::nullopt;
    return Picture::FromRows(page, false);
  }

 private:
  CCodec_Jbig2Module module_;
  CJBig2_GlobalSymbolCache* cache_ = nullptr;
};

// In all three organisations, whole and pausing at every chance.
inline void ExpectPage(const Segments& segments, const Picture& expected) {
  CKV_Pause always;
  const Bytes embedded = Embedded(segments);
  for (IKV_Pause* pause : std::initializer_list<IKV_Pause*>{nullptr, &always}) {
    SCOPED_TRACE(pause ? "paused" : "whole");
    // A fatal assertion returns from this helper alone; the calling test carries on after it.
    ASSERT_EQ(DecodeFile(SequentialFile(segments), pause), expected);
    ASSERT_EQ(DecodeFile(RandomAccessFile(segments), pause), expected);
    // A fresh document each time, so that no cache carries over from one run to the next.
    ASSERT_EQ(Document().Decode({embedded}, expected.width(), expected.height(), pause), expected);
  }
}

// The result code of a file, followed by the decoder's messages.
inline std::string Outcome(const Bytes& file) {
  struct Listener : CPDF_Jbig2Interface {
    void ReportError(const char* format, ...) override {
      // Longer messages are cut to 199 characters and the terminator.
      char text[200];
      va_list arguments;
      va_start(arguments, format);
      std::vsnprintf(text, sizeof text, format, arguments);
      va_end(arguments);
      // The space sets a message apart from the code and from the message before it, as in "-3
      // segment syntax error."
      messages += std::string(" ") + text;
    }
    std::string messages;
  } listener;
  // Declared after the listener it points to, and therefore destroyed before it.
  const auto context = JBig2_CreateContext(&listener, {file}, jbig2::StreamKind::kFile, nullptr);
  const auto result = static_cast<int>(JBig2_ContinueContext(*context, nullptr));
  return std::to_string(result) + listener.messages;
}

// The budget units that decoding a stand-alone file spends before it ends, or fails.
inline int64_t UnitsSpent(const Bytes& file) {
  CPDF_Jbig2Interface module;
  const auto context = JBig2_CreateContext(&module, {file}, jbig2::StreamKind::kFile, nullptr);
  // The result is dropped because the budget is read the same way after success and failure.
  JBig2_ContinueContext(*context, nullptr);
  return context->budget.spent();
}

// The bytes that decoding a stand-alone file asks for, all requests together. Requests past
// `limit` are refused, so that a decoder that would take gigabytes fails soon.
inline uint64_t BytesRequested(const Bytes& file, uint64_t limit) {
  // Counts requests before passing them on. Frees are not subtracted, so the total measures what
  // was asked for, not what is held at once.
  struct Meter : CPDF_Jbig2Interface {
    void* Alloc(uint32_t size) override {
      return Take(size) ? CPDF_Jbig2Interface::Alloc(size) : nullptr;
    }
    void* AllocArray(uint32_t unit_size, uint32_t count) override {
      // Widened first, since a 32-bit product could wrap: 65536 units of 65536 bytes count as
      // 2^32, not 0.
      return Take(uint64_t{unit_size} * count) ? CPDF_Jbig2Interface::AllocArray(unit_size, count)
                                               : nullptr;
    }
    void* AllocArray2(uint32_t unit_size, uint32_t count, uint32_t count2) override {
      return Take(uint64_t{unit_size} * count * count2)
                 ? CPDF_Jbig2Interface::AllocArray2(unit_size, count, count2)
                 : nullptr;
    }
    void* Realloc(void* block, uint32_t size) override {
      // Counts the whole new size, not the growth: a block of 100 bytes resized to 150 adds 250 in
      // total.
      return Take(size) ? CPDF_Jbig2Interface::Realloc(block, size) : nullptr;
    }
    // A refused request stays in the total, so later ones fail too. With a limit of 100, requests
    // of 60, 50 and 10 give 60, 110 and 120: the first passes, the others do not.
    bool Take(uint64_t size) {
      requested += size;
      return requested <= limit;
    }
    uint64_t limit = 0;
    uint64_t requested = 0;
  } meter;
  // Set before the context exists, because the initial limit of 0 refuses any request that is not
  // empty.
  meter.limit = limit;
  const auto context = JBig2_CreateContext(&meter, {file}, jbig2::StreamKind::kFile, nullptr);
  JBig2_PageBuffer page;
  JBig2_DecodeFirstPageBitmap(*context, page, nullptr);
  // The rows came from the meter's allocator, so they go back through it.
  meter.Free(page.data);
  return meter.requested;
}

}  // namespace jbig2_test
