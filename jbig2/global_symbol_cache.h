// A document's most recent symbol dictionaries from global data, which its images share.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/memory/memory.h"
#include "jbig2/dictionaries.h"

class CJBig2_GlobalSymbolCache : public CKV_Object {
 public:
  struct Key {
    bool operator==(const Key&) const = default;

    int32_t global_key;
    size_t data_offset;  // of the dictionary within the globals
  };

  // Global key 0 stands for globals that the caller cannot tell apart.
  const CJBig2_SymbolDictionary* Find(const Key& key) const {
    for (const auto& entry : entries_) {
      if (entry && entry->key == key && key.global_key != 0) return &entry->dictionary;
    }
    return nullptr;
  }

  // The oldest entry makes way.
  void Store(const Key& key, CJBig2_SymbolDictionary dictionary) {
    std::shift_right(entries_.begin(), entries_.end(), 1);
    entries_.front() = Entry{key, std::move(dictionary)};
  }

 private:
  struct Entry {
    Key key;
    CJBig2_SymbolDictionary dictionary;
  };

  std::array<std::optional<Entry>, 2> entries_;  // the newest first
};
