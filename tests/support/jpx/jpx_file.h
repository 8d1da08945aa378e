// An image in memory, opened through the JpxLib functions with a heap that can be watched and
// starved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "jpx/jpx_lib.h"

namespace jpx_test {

struct Heap {
  static void* Alloc(uint64_t size, void* heap);
  static int32_t Free(void* block, void* heap);

  size_t limit = SIZE_MAX;            // of the bytes in use
  size_t failing_request = SIZE_MAX;  // counted from 0
  int32_t free_result = 0;

  size_t requests = 0;
  size_t bytes_in_use = 0;
  size_t peak = 0;
};

class JpxFile {
 public:
  // Borrows both arguments.
  explicit JpxFile(std::span<const uint8_t> data, Heap* heap = nullptr);
  JpxFile(const JpxFile&) = delete;
  JpxFile& operator=(const JpxFile&) = delete;
  ~JpxFile() { Close(); }

  int32_t open_result() const { return open_result_; }
  JpxLib_Handle* handle() const { return handle_; }
  size_t bytes_read() const { return bytes_read_; }
  int32_t Close();

  // 0 when the request fails.
  uint64_t Get(JpxLib_PropertyId id, int channel = 0, int tile = 0) const;
  int32_t Set(JpxLib_PropertyId id, uint64_t value) const;

  // Calls `receive(samples, channel, row, column, count)`, which answers 0 to go on.
  template <typename Receive>
  int32_t Decode(JpxLib_Rect region, Receive receive) const {
    const JpxLib_OutputFn output = [](const uint8_t* samples, uint16_t channel, uint32_t row,
                                      uint32_t column, uint32_t count, void* user) -> int32_t {
      return (*static_cast<Receive*>(user))(samples, channel, row, column, count);
    };
    Set(JpxLib_PropertyId::kOutputFn, reinterpret_cast<uintptr_t>(output));
    Set(JpxLib_PropertyId::kOutputUser, reinterpret_cast<uintptr_t>(&receive));
    return JpxLib_DecompressRegion(handle_, &region);
  }

 private:
  static uint32_t Read(uint8_t* buffer, uint32_t offset, uint32_t size, void* file);

  std::span<const uint8_t> data_;
  Heap own_heap_;
  size_t bytes_read_ = 0;
  JpxLib_Handle* handle_ = nullptr;
  int32_t open_result_ = 0;
};

// The bytes of a delivered sample.
constexpr size_t SampleBytes(uint64_t depth) { return depth <= 8 ? 1 : depth <= 16 ? 2 : 4; }

}  // namespace jpx_test
