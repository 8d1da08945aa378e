#include "core/containers/compact_string_map.h"

#include "core/memory/memory.h"

namespace {

constexpr int16_t kEntriesPerSegment = 16;
constexpr uint8_t kFanOut = 4;

enum class KeyState : int32_t { kOnHeap = -1, kFree = -2 };

// Two unrelated hashes, a half each.
uint32_t HashKey(CKV_ByteStringView key) {
  uint32_t hash = 0, multiplier = 63689;
  for (const uint8_t byte : key) {
    hash = hash * multiplier + static_cast<uint32_t>(static_cast<int8_t>(byte));
    multiplier *= 378551;
  }
  return (hash & 0x7FFF0000) | (KV_HashString(key.chars(), key.GetLength()) & 0xFFFF);
}

}  // namespace

struct CKV_CompactStringMap::Entry {
  uint32_t hash;
  KeyState key_state;  // Any other value describes a key that is kept in place of the pointer.
  void* key;
  void* value;
};

CKV_CompactStringMap::CKV_CompactStringMap(IKV_Allocator* allocator)
    : entries_(sizeof(Entry), kEntriesPerSegment, kFanOut, allocator) {}

CKV_CompactStringMap::~CKV_CompactStringMap() {
  for (int32_t i = 0; i < entries_.GetSize(); ++i) {
    const Entry& entry = EntryAt(i);
    if (entry.key_state == KeyState::kOnHeap) {
      AllocatorOrDefault(entries_.allocator()).Free(entry.key);
    }
  }
}

bool CKV_CompactStringMap::Lookup(CKV_ByteStringView key, void*& value) const {
  const uint32_t hash = HashKey(key);
  for (int32_t i = 0; i < entries_.GetSize(); ++i) {
    const Entry& entry = EntryAt(i);
    if (entry.key_state == KeyState::kFree || entry.hash != hash) continue;
    value = entry.value;
    return true;
  }
  return false;
}

void* CKV_CompactStringMap::GetNextValue(KV_Position& position) const {
  if (position == 0) return nullptr;
  const auto number = static_cast<int32_t>(position);
  position = FirstUsedFrom(number);
  return EntryAt(number - 1).value;
}

const CKV_CompactStringMap::Entry& CKV_CompactStringMap::EntryAt(int32_t index) const {
  return *static_cast<const Entry*>(entries_.GetAt(index));
}

// A position is an entry's index plus one.
KV_Position CKV_CompactStringMap::FirstUsedFrom(int32_t index) const {
  for (; index < entries_.GetSize(); ++index) {
    if (EntryAt(index).key_state != KeyState::kFree) return static_cast<KV_Position>(index) + 1;
  }
  return 0;
}
