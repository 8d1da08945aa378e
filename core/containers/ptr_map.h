// Hash maps keyed by a pointer or an integer. hash_map.h has the operations.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/containers/hash_map.h"

template <typename T>
struct KV_PointerSizedKeys {
  using Key = T;
  using Query = T;

  // Folds the four 16-bit pieces of the key, lowest first.
  static uint32_t Hash(T key) {
    constexpr uint32_t kMultiplier = 1313;
    uint64_t bits;
    if constexpr (std::is_pointer_v<T>) {
      bits = reinterpret_cast<uintptr_t>(key);
    } else {
      bits = static_cast<uint64_t>(key);
    }
    uint32_t hash = 0;
    for (int shift = 0; shift < 64; shift += 16) {
      hash = hash * kMultiplier + static_cast<uint16_t>(bits >> shift);
    }
    return hash;
  }

  static bool Equal(T stored, T key) { return stored == key; }

  static bool Store(T key, T& stored) {
    stored = key;
    return true;
  }
};

template <typename Key, typename Value>
using CKV_MapPtrTemplate = CKV_HashMap<KV_PointerSizedKeys<Key>, Value>;

using CKV_MapPtrToPtr = CKV_MapPtrTemplate<void*, void*>;
