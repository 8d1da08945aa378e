// Opens a JPEG 2000 file and decodes a region of it. The last bytes also choose the options.
#include <array>
#include <cstdlib>
#include <span>

#include "tests/support/jpx/jpx_file.h"

namespace {

using Id = JpxLib_PropertyId;

constexpr size_t kMemoryLimit = 8 << 20;
constexpr uint64_t kSampleBudget = 1 << 18;

void DecodeRegion(const jpx_test::JpxFile& file, std::span<const uint8_t, 4> choices) {
  const auto [flags, scale, left, top] = std::array{choices[0], choices[1], choices[2], choices[3]};
  file.Set(Id::kWideSamples, flags & 1);
  file.Set(Id::kExpandOneBit, flags & 2);
  file.Set(Id::kCacheInput, flags & 4);
  file.Set(flags & 8 ? Id::kUpScale : Id::kDownScale, 1 << scale % 6);
  const auto x = static_cast<uint32_t>(flags & 16 ? file.Get(Id::kWidth) * left / 256 : 0);
  const auto y = static_cast<uint32_t>(flags & 16 ? file.Get(Id::kHeight) * top / 256 : 0);

  // Rows that a reduction swallows never reach the output callback, so they are counted here.
  int rows_left = 4096;
  const JpxLib_PauseFn pause = [](void* rows, auto...) -> int32_t {
    return --*static_cast<int*>(rows) < 0;
  };
  file.Set(Id::kPauseFn, reinterpret_cast<uintptr_t>(pause));
  file.Set(Id::kPauseUser, reinterpret_cast<uintptr_t>(&rows_left));

  uint64_t samples = 0;
  file.Decode({x, x + 150, y, y + 100}, [&](const uint8_t* bytes, int channel, uint64_t row,
                                            uint64_t column, uint64_t count) {
    if (count == 0 || row >= file.Get(Id::kHeight, channel) ||
        column + count > file.Get(Id::kWidth, channel)) {
      std::abort();
    }
    const volatile uint8_t* last =
        bytes + count * jpx_test::SampleBytes(file.Get(Id::kDepth, channel)) - 1;
    static_cast<void>(*last);
    return (samples += count) > kSampleBudget;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span input(data, size);
  jpx_test::Heap heap = {.limit = kMemoryLimit};
  jpx_test::JpxFile file(input, &heap);
  if (file.open_result() == kJpxOk) DecodeRegion(file, input.last<4>());
  file.Close();
  if (heap.bytes_in_use != 0) std::abort();
  return 0;
}
