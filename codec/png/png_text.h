// The text chunks (tEXt, zTXt, iTXt) that the attributes read. libpng would inflate every one of
// them whole; here it only keeps them as stored, and the last usable one of each key that matters
// is inflated when the attributes ask, as far as they go.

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

  // The chunks that libpng kept, in the order of the file; borrowed.
  explicit TextChunks(std::span<const png_unknown_chunk> chunks) : chunks_(chunks) {}

  // The text of the last chunk with the key, up to its first NUL and at most `limit` bytes; when
  // that chunk's text does not inflate, or is longer than `limit` and `whole` is asked for, the
  // chunk before it, as libpng passes such chunks over. None without such a chunk.
  std::optional<CKV_ByteString> Text(Key key, size_t limit, bool whole) const;

 private:
  std::span<const png_unknown_chunk> chunks_;
};

}  // namespace png
