// The text chunks (tEXt, zTXt, iTXt) that the attributes read. libpng would inflate every one of
// them whole; here it only keeps them as stored, and the last of each key that matters is
// inflated when the attributes ask, as far as they go.

#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <span>

#include "core/strings/byte_string.h"

namespace png {

class TextChunks {
 public:
  enum class Key { kTime, kAuthor };

  // In the order of the file; borrows the chunk's data. Other chunks, and text chunks that libpng
  // would refuse, are passed over.
  void Take(const png_unknown_chunk& chunk);

  // The text of the last chunk with the key, up to its first NUL and at most `limit` bytes. None
  // without such a chunk, when its data does not inflate that far, or when its text is longer
  // than `limit` and `whole` is asked for.
  std::optional<CKV_ByteString> Text(Key key, size_t limit, bool whole) const;

 private:
  struct Stored {
    bool present = false;
    bool compressed = false;
    std::span<const uint8_t> bytes;
  };

  void Keep(Key key, std::span<const uint8_t> bytes, bool compressed);

  Stored time_;
  Stored author_;
};

}  // namespace png
