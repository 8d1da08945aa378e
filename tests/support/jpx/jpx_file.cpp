/*
 * Serves the decoder from memory: its allocations go to Heap, its reads to JpxFile::Read, and each
 * callback finds its object through the user pointer. Because the library calls back through those
 * pointers, the Heap, the data and the JpxFile must stay in place until Close.
 */
#include "tests/support/jpx/jpx_file.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace jpx_test {

// Each block begins with its size.
void* Heap::Alloc(uint64_t size, void* user) {
  Heap& heap = *static_cast<Heap*>(user);
  // A refused request still counts, so failing_request = 2 refuses the third request, whatever its
  // size.
  if (heap.requests++ == heap.failing_request || size > heap.limit - heap.bytes_in_use)
    return nullptr;
  auto* block = static_cast<uint64_t*>(std::malloc(sizeof size + size));
  if (!block) return nullptr;
  *block = size;
  heap.bytes_in_use += size;
  heap.peak = std::max(heap.peak, heap.bytes_in_use);
  return block + 1;
}

int32_t Heap::Free(void* memory, void* user) {
  Heap& heap = *static_cast<Heap*>(user);
  uint64_t* block = static_cast<uint64_t*>(memory) - 1;
  heap.bytes_in_use -= *block;
  std::free(block);
  return heap.free_result;
}

JpxFile::JpxFile(std::span<const uint8_t> data, Heap* heap) : data_(data) {
  if (!heap) heap = &own_heap_;
  open_result_ = JpxLib_StartDecompress(&handle_, Heap::Alloc, heap, Heap::Free, heap, Read, this);
}

// The handle is cleared first, so a second Close, such as the destructor's, passes null instead of
// a handle already ended.
int32_t JpxFile::Close() { return JpxLib_EndDecompress(std::exchange(handle_, nullptr)); }

uint64_t JpxFile::Get(JpxLib_PropertyId id, int channel, int tile) const {
  uint64_t value = 0;
  JpxLib_GetProperty(handle_, id, &value, tile, static_cast<int16_t>(channel));
  return value;
}

int32_t JpxFile::Set(JpxLib_PropertyId id, uint64_t value) const {
  return JpxLib_SetProperty(handle_, id, value);
}

uint32_t JpxFile::Read(uint8_t* buffer, uint32_t offset, uint32_t size, void* user) {
  JpxFile& file = *static_cast<JpxFile*>(user);
  // Without this the subtraction below would wrap. Near the end the read is short: offset 8 and
  // size 4 in 10 bytes give 2.
  if (offset >= file.data_.size()) return 0;
  const size_t count = std::min<size_t>(size, file.data_.size() - offset);
  std::copy_n(file.data_.data() + offset, count, buffer);
  file.bytes_read_ += count;
  return static_cast<uint32_t>(count);
}

}  // namespace jpx_test
