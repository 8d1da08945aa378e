// One-line operations for the places that take a function by its address.
#pragma once

#include <cstdint>
#include <cstring>

constexpr void KV_NoOperation() {}

template <typename T>
constexpr T* KV_PassThrough(T* pointer) {
  return pointer;
}

// Clears a record of 32 bytes, and answers it.
inline void* KV_ZeroFill32(void* record) { return std::memset(record, 0, 32); }

// Orders two uint32_t values, in the manner of qsort: -1, 0 or 1.
inline int KV_CompareUInt32(const void* a, const void* b) {
  const uint32_t left = *static_cast<const uint32_t*>(a), right = *static_cast<const uint32_t*>(b);
  return (left > right) - (left < right);
}

constexpr int32_t KV_BitwiseNot(int32_t value) { return ~value; }

constexpr int32_t KV_IsNegative(int32_t value) { return value < 0; }
