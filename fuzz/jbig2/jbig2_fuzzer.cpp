// An input that begins with the file ID is a stand-alone file. Any other is a size, a split point
// and the globals and segments of an embedded stream. Paused must equal whole.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "jbig2/codec_module.h"
#include "jbig2/decode_context.h"
#include "jbig2/page.h"

namespace {

using Pixels = std::optional<std::vector<uint8_t>>;

// The most pixels a page may declare before the file is decoded into a buffer of the size that
// embedded streams get instead, as hosts bound the images they take.
constexpr int64_t kMaxPagePixels = int64_t{1} << 24;
constexpr int32_t kBufferSize = 255;

bool IsRegion(jbig2::SegmentType type) {
  const auto code = static_cast<uint32_t>(type);
  return code == 4 || code == 6 || code == 7 || (code >= 20 && code <= 23 && code != 21) ||
         (code >= 36 && code <= 43 && code != 37 && code != 41);
}

// Whether every page that the file declares is small, counting for a page of unknown height the
// lowest region edge. Segments whose length is unknown end the search, and count as large.
bool DeclaresSmallPages(std::span<const uint8_t> file) {
  CPDF_Jbig2Interface module;
  CJBig2_DataReader reader(file);
  ByteReader& in = reader.bytes();
  uint8_t flags = 0;
  if (!in.Skip(sizeof jbig2::kFileId) || !in.ReadBE(flags) ||
      (!jbig2::Bit(flags, 1) && !in.Skip(4)))
    return true;
  const bool sequential = jbig2::Bit(flags, 0);

  jbig2::Array<CJBig2_SegmentRecord> segments(&module);
  do {
    CJBig2_SegmentRecord segment(&module);
    if (jbig2::ReadSegmentHeader(&module, reader, segment) != jbig2::Result::kOk) break;
    if (segment.data_length == jbig2::kUnknownLength) return false;
    segment.data_offset = reader.position();
    if (sequential) reader.Skip(segment.data_length);
    if (!segments.Append(std::move(segment))) return false;
  } while (reader.BytesLeft() > 0);
  if (!sequential) {
    for (CJBig2_SegmentRecord& segment : segments) {
      segment.data_offset = reader.position();
      reader.Skip(segment.data_length);
    }
  }

  int64_t width = 0, height = 0;
  for (const CJBig2_SegmentRecord& segment : segments) {
    ByteReader data(file.subspan(std::min(segment.data_offset, file.size())));
    uint32_t field_width = 0, field_height = 0;
    int32_t x = 0, y = 0;
    if (!data.ReadBE(field_width, field_height, x, y)) continue;
    if (segment.type == jbig2::SegmentType::kPageInformation) {
      width = field_width;
      height = field_height == JBig2_PageRecord::kUnknownHeight ? 0 : field_height;
    } else if (IsRegion(segment.type)) {
      height = std::max(height, int64_t{y} + field_height);
    }
    if (height > 0 && width > kMaxPagePixels / height) return false;
  }
  return true;
}

Pixels Finish(CJBig2_DecodeContext& context, const JBig2_PageBuffer& page, IKV_Pause* pause) {
  while (context.status == JBig2_DecodeStatus::kPaused) JBig2_ContinueContext(context, pause);
  if (context.status != JBig2_DecodeStatus::kFinished) return std::nullopt;
  HeapArray<uint8_t> first, all;
  JBig2_CollectSegments(context, first, all);
  return std::vector<uint8_t>(page.data, page.data + static_cast<size_t>(page.pitch) * page.height);
}

void DecodeFile(std::span<const uint8_t> file, IKV_Pause* pause) {
  CPDF_Jbig2Interface memory;
  const auto context = JBig2_CreateContext(&memory, {file}, jbig2::StreamKind::kFile, nullptr);
  if (!DeclaresSmallPages(file)) {
    std::vector<uint8_t> rows(CeilDiv<size_t>(kBufferSize, 8) * kBufferSize);
    const JBig2_PageBuffer page{kBufferSize, kBufferSize, CeilDiv<int32_t>(kBufferSize, 8),
                                rows.data()};
    JBig2_DecodeFirstPage(*context, page, pause);
    Finish(*context, page, pause);
    return;
  }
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

  CPDF_Jbig2Interface memory;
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
