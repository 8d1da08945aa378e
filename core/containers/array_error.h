// The containers' one fatal error: an element access outside an array.
#pragma once

#include <cstdint>

enum class KV_ArrayError { kInvalidSize = 0, kOutOfMemory = 1, kInvalidIndex = 2 };

// Writes the error to the standard error stream and aborts the process.
[[noreturn]] void KV_ArrayFatalError(const void* array, KV_ArrayError kind, int32_t index);

inline void KV_CheckArrayIndex(const void* array, int32_t index, int32_t size) {
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(size)) [[unlikely]] {
    KV_ArrayFatalError(array, KV_ArrayError::kInvalidIndex, index);
  }
}
