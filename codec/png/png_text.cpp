#include "codec/png/png_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "codec/flate/zlib_stream.h"
#include "core/memory/heap_array.h"
#include "core/numeric.h"

namespace png {
namespace {

constexpr size_t kMaxKeyLength = 79;
constexpr uint8_t kDeflate = PNG_COMPRESSION_TYPE_BASE;
// What the tries at a short text may inflate together: a file that ends its times in damage
// reaches an earlier one.
constexpr size_t kShortTextsBudget = size_t{1} << 20;

// Either may be longer than the other.
bool KeyMatches(std::string_view key, std::string_view name) {
  return key.starts_with(name) || name.starts_with(key);
}

// The bytes before the first NUL, and those after it; nothing after when there is no NUL.
std::pair<std::span<const uint8_t>, std::span<const uint8_t>> SplitAtNul(
    std::span<const uint8_t> bytes) {
  const auto nul = std::ranges::find(bytes, 0);
  if (nul == bytes.end()) return {bytes, {}};
  const auto length = static_cast<size_t>(nul - bytes.begin());
  return {bytes.first(length), bytes.subspan(length + 1)};
}

bool IsNamed(const png_unknown_chunk& chunk, std::string_view name) {
  return std::string_view(reinterpret_cast<const char*>(chunk.name), 4) == name;
}

// Grows by doubling, up to `limit` bytes and one more, so that a longer text shows.
class TextBuffer {
 public:
  explicit TextBuffer(size_t limit) : limit_(limit) {}

  // False when memory is short.
  bool Append(std::span<const uint8_t> bytes) {
    bytes = bytes.first(std::min(bytes.size(), limit_ + 1 - size_));
    if (size_ + bytes.size() > bytes_.size() &&
        !bytes_.ResizeUninitialized(
            std::min(std::max(2 * bytes_.size(), size_ + bytes.size()), limit_ + 1),
            KV_MemFlagNonLeaving))
      return false;
    std::ranges::copy(bytes, bytes_.data() + size_);
    size_ += bytes.size();
    return true;
  }
  bool Full() const { return size_ > limit_; }
  std::span<const uint8_t> Text() const { return {bytes_.data(), std::min(size_, limit_)}; }

 private:
  const size_t limit_;
  HeapArray<uint8_t> bytes_;
  size_t size_ = 0;
};

std::optional<CKV_ByteString> ByteStringOf(std::span<const uint8_t> text) {
  if (!std::in_range<int32_t>(text.size())) return std::nullopt;
  return CKV_ByteString(text.data(), static_cast<int32_t>(text.size()));
}

// Inflates until the text's NUL, its end, or `limit` bytes and one more; takes what it inflates
// from `budget`, and fails when that runs out.
std::optional<CKV_ByteString> InflateText(std::span<const uint8_t> data, size_t limit, bool whole,
                                          size_t& budget) {
  const Codec_InflateStreamPtr stream(Codec_CreateInflateStream());
  if (!stream || !std::in_range<uint32_t>(data.size())) return std::nullopt;
  Codec_SetStreamInput(stream.get(), data.data(), static_cast<uint32_t>(data.size()));
  TextBuffer text(limit);
  std::array<uint8_t, 4096> piece;
  for (;;) {
    const size_t room = std::min({piece.size(), limit + 1, budget});
    if (room == 0) return std::nullopt;
    const int status = Codec_InflateStep(stream.get(), piece.data(), static_cast<uint32_t>(room));
    const size_t produced = room - stream->avail_out;
    budget -= produced;
    const auto [before_nul, after_nul] = SplitAtNul(std::span(piece).first(produced));
    if (!text.Append(before_nul)) return std::nullopt;
    const bool ended = before_nul.size() < produced || status == Z_STREAM_END;
    if (text.Full()) return whole ? std::nullopt : ByteStringOf(text.Text());
    if (ended) return ByteStringOf(text.Text());
    // Anything else is damage, or data that stops short.
    if (status != Z_OK || produced == 0) return std::nullopt;
  }
}

struct StoredText {
  std::string_view key;
  std::span<const uint8_t> bytes;  // up to the NUL when stored plainly
  bool compressed = false;
};

// Nothing for other chunks, and for text chunks that libpng would refuse.
std::optional<StoredText> ParseText(const png_unknown_chunk& chunk) {
  const std::span<const uint8_t> data(chunk.data, chunk.data ? chunk.size : 0);
  const auto [key, rest] = SplitAtNul(data);
  std::span<const uint8_t> text = rest;
  bool compressed = false;
  if (IsNamed(chunk, "tEXt")) {
    // libpng takes any key here.
  } else if (IsNamed(chunk, "zTXt")) {
    if (key.empty() || key.size() > kMaxKeyLength || rest.size() < 2 || rest[0] != kDeflate)
      return std::nullopt;
    text = rest.subspan(1);
    compressed = true;
  } else if (IsNamed(chunk, "iTXt")) {
    // Flag, method, language, NUL, translated key, NUL.
    if (key.empty() || key.size() > kMaxKeyLength || rest.size() < 4) return std::nullopt;
    compressed = rest[0] != 0;
    if ((compressed && (rest[0] != 1 || rest[1] != kDeflate))) return std::nullopt;
    const auto [language, after_language] = SplitAtNul(rest.subspan(2));
    if (language.size() == rest.size() - 2) return std::nullopt;
    const auto [translated, after_translated] = SplitAtNul(after_language);
    if (translated.size() == after_language.size() || (compressed && after_translated.empty()))
      return std::nullopt;
    text = after_translated;
  } else {
    return std::nullopt;
  }
  // Text that is stored plainly is wanted only up to its NUL.
  return StoredText{.key = {reinterpret_cast<const char*>(key.data()), key.size()},
                    .bytes = compressed ? text : SplitAtNul(text).first,
                    .compressed = compressed};
}

}  // namespace

std::optional<CKV_ByteString> TextChunks::Text(Key key, size_t limit, bool whole) const {
  const std::string_view name = key == Key::kTime ? "Time" : "Author";
  // Together the tries inflate no more than one text may hold, or than many short ones.
  size_t budget = std::max(limit + 1, kShortTextsBudget);
  for (auto chunk = chunks_.rbegin(); chunk != chunks_.rend(); ++chunk) {
    const std::optional<StoredText> stored = ParseText(*chunk);
    if (!stored || !KeyMatches(stored->key, name)) continue;
    std::optional<CKV_ByteString> text;
    if (stored->compressed) {
      text = InflateText(stored->bytes, limit, whole, budget);
    } else if (stored->bytes.size() <= limit || !whole) {
      text = ByteStringOf(stored->bytes.first(std::min(stored->bytes.size(), limit)));
    }
    if (text) return text;
  }
  return std::nullopt;
}

}  // namespace png
