// Opens a JPEG 2000 file and decodes a region of it. The last bytes also choose the options.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include "tests/support/jpx/jpx_file.h"

namespace {

using Id = JpxLib_PropertyId;

// Images that declare more are refused, as a host would; what a decode of the rest costs is left
// to the fuzzer's own time and memory limits to judge.
constexpr uint64_t kMaxDeclaredSamples = 1 << 24;

bool DeclaresTooMuch(const jpx_test::JpxFile& file) {
  const uint64_t area = file.Get(Id::kGridWidth) * file.Get(Id::kGridHeight);
  return area > kMaxDeclaredSamples / std::max<uint64_t>(file.Get(Id::kComponents), 1);
}

void DecodeRegion(const jpx_test::JpxFile& file, std::span<const uint8_t, 4> choices) {
  const auto [flags, scale, left, top] = std::array{choices[0], choices[1], choices[2], choices[3]};
  file.Set(Id::kWideSamples, flags & 1);
  file.Set(Id::kExpandOneBit, flags & 2);
  file.Set(Id::kCacheInput, flags & 4);
  file.Set(flags & 8 ? Id::kUpScale : Id::kDownScale, 1 << scale % 6);
  const auto x = static_cast<uint32_t>(flags & 16 ? file.Get(Id::kWidth) * left / 256 : 0);
  const auto y = static_cast<uint32_t>(flags & 16 ? file.Get(Id::kHeight) * top / 256 : 0);

  file.Decode({x, x + 150, y, y + 100}, [&](const uint8_t* bytes, int channel, uint64_t row,
                                            uint64_t column, uint64_t count) {
    if (count == 0 || row >= file.Get(Id::kHeight, channel) ||
        column + count > file.Get(Id::kWidth, channel)) {
      std::abort();
    }
    const volatile uint8_t* last =
        bytes + count * jpx_test::SampleBytes(file.Get(Id::kDepth, channel)) - 1;
    static_cast<void>(*last);
    return 0;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span input(data, size);
  jpx_test::Heap heap;
  jpx_test::JpxFile file(input, &heap);
  if (file.open_result() == kJpxOk && !DeclaresTooMuch(file)) DecodeRegion(file, input.last<4>());
  file.Close();
  if (heap.bytes_in_use != 0) std::abort();
  return 0;
}
