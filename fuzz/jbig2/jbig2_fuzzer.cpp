// An input that begins with the file ID is a stand-alone file. Any other is a size, a split point
// and the globals and segments of an embedded stream. Paused must equal whole.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "jbig2/codec_module.h"
#include "jbig2/decode_context.h"

namespace {

using Pixels = std::optional<std::vector<uint8_t>>;

// Work grows with the pixels allocated, so a limit on all requests together also bounds the time.
class RationedMemory final : public CPDF_Jbig2Interface {
 public:
  void* Alloc(uint32_t size) override {
    return Take(size) ? CPDF_Jbig2Interface::Alloc(size) : nullptr;
  }
  void* Realloc(void* block, uint32_t size) override {
    return Take(size) ? CPDF_Jbig2Interface::Realloc(block, size) : nullptr;
  }

 private:
  bool Take(uint32_t size) {
    taken_ += size;
    exhausted_ |= size > 80'000 || taken_ > 600'000;
    return !exhausted_;
  }

  uint64_t taken_ = 0;
  bool exhausted_ = false;
};

Pixels Finish(CJBig2_DecodeContext& context, const JBig2_PageBuffer& page, IKV_Pause* pause) {
  while (context.status == JBig2_DecodeStatus::kPaused) JBig2_ContinueContext(context, pause);
  if (context.status != JBig2_DecodeStatus::kFinished) return std::nullopt;
  HeapArray<uint8_t> first, all;
  JBig2_CollectSegments(context, first, all);
  return std::vector<uint8_t>(page.data, page.data + static_cast<size_t>(page.pitch) * page.height);
}

void DecodeFile(std::span<const uint8_t> file, IKV_Pause* pause) {
  RationedMemory memory;
  const auto context = JBig2_CreateContext(&memory, {file}, jbig2::StreamKind::kFile, nullptr);
  JBig2_PageBuffer page;
  JBig2_DecodeFirstPageBitmap(*context, page, pause);
  const HeapPtr<uint8_t> pixels(page.data);
  Finish(*context, page, pause);
}

void DecodeEmbedded(ByteReader in) {
  uint8_t width = 0, height = 0;
  uint16_t split = 0;
  if (!in.ReadBE(width, height, split)) return;
  const auto globals = *in.Bytes(std::min<size_t>(split, in.remaining()));

  RationedMemory memory;
  CJBig2_GlobalSymbolCache cache;
  const auto decode = [&](IKV_Pause* pause) -> Pixels {
    std::vector<uint8_t> rows(CeilDiv<size_t>(width, 8) * height);
    const JBig2_PageBuffer page{width, height, CeilDiv<int32_t>(width, 8), rows.data()};
    const auto context =
        JBig2_CreateContext(&memory, {in.Rest(), globals, 1}, jbig2::StreamKind::kEmbedded, &cache);
    if (!context) return std::nullopt;
    JBig2_DecodeFirstPage(*context, page, pause);
    return Finish(*context, page, pause);
  };
  CKV_Pause pause;
  const Pixels whole = decode(nullptr), paused_and_cached = decode(&pause);
  if (whole && paused_and_cached && *whole != *paused_and_cached) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span input(data, size);
  if (size >= sizeof jbig2::kFileId &&
      std::ranges::equal(input.first(sizeof jbig2::kFileId), jbig2::kFileId)) {
    CKV_Pause pause;
    DecodeFile(input, size % 2 ? &pause : nullptr);
  } else {
    DecodeEmbedded(ByteReader(input));
  }
  return 0;
}
