// The text chunks (tEXt, zTXt, iTXt) that the attributes read. libpng would inflate every one of
// them whole; here each is only kept as stored, the last of each key that matters, and inflated
// when the attributes ask, as far as they go.

#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <span>

#include "core/memory/heap_array.h"
#include "core/strings/byte_string.h"

namespace png {

class TextChunks {
 public:
  enum class Key { kTime, kAuthor };

  void Clear() { *this = TextChunks(); }

  // False for a chunk that is not text. A text chunk that libpng would refuse is dropped.
  bool Take(const png_unknown_chunk& chunk);

  // The text of the last chunk with the key, up to its first NUL and at most `limit` bytes. None
  // without such a chunk, when its data does not inflate that far, or when its text is longer
  // than `limit` and `whole` is asked for.
  std::optional<CKV_ByteString> Text(Key key, size_t limit, bool whole) const;

 private:
  struct Stored {
    bool present = false;
    bool compressed = false;
    HeapArray<uint8_t> bytes;
  };

  void Keep(Key key, std::span<const uint8_t> bytes, bool compressed);

  Stored time_;
  Stored author_;
};

}  // namespace png
