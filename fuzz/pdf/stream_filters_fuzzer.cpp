// The input is the entries of a stream's dictionary, a line feed, and the stream's raw data. How
// the data is cut must not change what the progressive filters make of it, and no way of reading
// may decode more than the bound of the raw data.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pdf/filters/decode_bound.h"
#include "pdf/filters/stream_decoding.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/stream_readers.h"
#include "tests/support/pdf/test_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kOutputLimit = 1 << 17;
  static const ScopedPdfModules modules;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  const std::span<const uint8_t> raw(data + line_end + 1, data + size);
  TestDocument pdf;
  const CPDF_Stream* stream =
      pdf.AddStream("<<" + std::string(input.substr(0, line_end)) + ">>", raw);
  if (!stream) return 0;
  const CPDF_Dictionary& dictionary = *stream->GetDict();

  const StreamReading in_blocks = ReadInBlocks(stream, 1000, kOutputLimit);
  const StreamReading in_pieces = FeedInPieces(dictionary, raw, 1 + size % 13, kOutputLimit);
  const bool comparable =
      !in_blocks.failed && !in_pieces.failed && in_blocks.data.size() < kOutputLimit;
  if (comparable && in_blocks != in_pieces) std::abort();

  const uint64_t bound = pdf::DecodeBound(raw.size());
  const StreamReading whole = ReadWhole(stream);
  if (std::max({whole.data.size(), in_blocks.data.size(), in_pieces.data.size()}) > bound)
    std::abort();

  HeapArray<uint8_t> rows;
  PDF_DecodeInlineImage(raw, dictionary.GetInteger("Width"), dictionary.GetInteger("Height"),
                        dictionary.GetStringView("Filter"), dictionary.GetDict("DecodeParms"),
                        rows);
  return 0;
}
