// Hash maps keyed by a byte string. hash_map.h has the operations.
#pragma once

#include <cstdint>

#include "core/containers/hash_map.h"
#include "core/strings/byte_string.h"

struct KV_ByteStringKeys {
  using Key = CKV_ByteString;
  using Query = CKV_ByteStringView;

  // Unlike KV_HashString, this takes the bytes as unsigned.
  static uint32_t Hash(Query key) {
    uint32_t hash = 0;
    for (const uint8_t byte : key) hash = hash * 31 + byte;
    return hash;
  }

  static bool Equal(const Key& stored, Query key) { return stored.Equal(key); }

  static bool Store(Query key, Key& stored) {
    stored = key;
    return stored.GetLength() == key.GetLength();
  }
};

template <typename Value>
using CKV_MapByteStringTemplate = CKV_HashMap<KV_ByteStringKeys, Value>;

using CKV_MapByteStringToPtr = CKV_MapByteStringTemplate<void*>;
