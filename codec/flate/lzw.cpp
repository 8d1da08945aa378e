#include "codec/flate/lzw.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "codec/flate/lzw_codes.h"
#include "core/numeric.h"

namespace {

using lzw::kClearCode, lzw::kEndCode, lzw::kFirstTableCode, lzw::kMinCodeWidth, lzw::kCodeCount,
    lzw::kNoCode, lzw::kMaxStringLength, lzw::NextCodeWidth;

// Short strings are copied as one block of this size.
constexpr uint32_t kCopyBlock = 16;

// Each string of the table has appeared in the output, and is expanded by copying it from there.
// Only damaged data, which uses a code before its definition, makes entries that have not; those
// have length 0 and are spelled out from their prefixes.
struct TableEntry {
  uint32_t offset;
  uint16_t length;
  uint16_t prefix;
};

class CCodec_LzwDecoder {
 public:
  CCodec_LzwDecoder(std::span<const uint8_t> source, bool early_change)
      : source_(source), early_change_(early_change) {}

  size_t consumed() const { return CeilDiv(bit_position_, 8); }

  bool Decode(codec::OutputBuffer& out, size_t cap) {
    for (uint32_t code = ReadCode(); code != kEndCode && out.size() < cap; code = ReadCode()) {
      if (code == kClearCode) {
        width_ = kMinCodeWidth;
        next_code_ = kFirstTableCode;
        previous_ = kNoCode;
        continue;
      }
      if (previous_ == kNoCode && code >= kFirstTableCode) return false;
      if (!out.Reserve(kMaxStringLength + kCopyBlock)) return false;
      if (!DecodeString(code, out)) break;
    }
    return true;
  }

 private:
  // The end of the source reads as the end code.
  uint32_t ReadCode() {
    if (bit_position_ + width_ > source_.size() * 8) return kEndCode;
    const size_t at = bit_position_ / 8;
    uint32_t window;
    if (at + sizeof window <= source_.size()) [[likely]] {
      window = LoadBE<uint32_t>(&source_[at]);
    } else {
      uint8_t tail[sizeof window] = {};
      std::copy(source_.begin() + at, source_.end(), tail);
      window = LoadBE<uint32_t>(tail);
    }
    const uint32_t code = window << bit_position_ % 8 >> (32 - width_);
    bit_position_ += width_;
    return code;
  }

  // False when the data ends with this code.
  bool DecodeString(uint32_t code, codec::OutputBuffer& out) {
    const uint8_t* history = out.bytes().data();
    uint8_t* string = out.room().data();
    const bool previous_undefined = previous_ != kNoCode && previous_ >= next_code_;
    const uint32_t length =
        code < next_code_ ? Expand(code, history, string) : ExpandUndefined(history, string);
    const auto offset = static_cast<uint32_t>(out.size());
    out.Resize(offset + length);
    if (length == 0 || (previous_undefined && code >= kFirstTableCode)) return false;

    if (previous_ != kNoCode && next_code_ < kCodeCount) {
      const bool in_output = !previous_undefined && previous_length_ < kMaxStringLength;
      AddEntry(offset - previous_length_, in_output ? previous_length_ + 1 : 0, string[0]);
    }
    previous_ = code;
    previous_length_ = length;
    return true;
  }

  // Writes the string of `code` and answers its length, or 0 when it rests on an undefined code.
  uint32_t Expand(uint32_t code, const uint8_t* history, uint8_t* string) const {
    if (code < kClearCode) {
      *string = static_cast<uint8_t>(code);
      return 1;
    }
    const TableEntry entry = table_[code];
    if (entry.length == 0) [[unlikely]]
      return SpellOut(code, string);
    if (entry.length <= kCopyBlock)
      std::memmove(string, history + entry.offset, kCopyBlock);
    else
      std::memcpy(string, history + entry.offset, entry.length);
    return entry.length;
  }

  // A code that is not in the table yet stands for the previous string and its first byte.
  uint32_t ExpandUndefined(const uint8_t* history, uint8_t* string) const {
    const uint32_t length = previous_ < next_code_ ? Expand(previous_, history, string) : 0;
    if (length == 0) return 0;
    string[length] = string[0];
    if (length < kMaxStringLength) return length + 1;
    std::memmove(string, string + 1, length);
    return length;
  }

  [[gnu::cold]] uint32_t SpellOut(uint32_t code, uint8_t* string) const {
    uint32_t length = 0;
    for (; code >= kFirstTableCode && length < kMaxStringLength; code = table_[code].prefix) {
      if (code >= next_code_) return 0;
      string[length++] = suffixes_[code];
    }
    if (length < kMaxStringLength) string[length++] = static_cast<uint8_t>(code);
    std::reverse(string, string + length);
    return length;
  }

  void AddEntry(uint32_t offset, uint32_t length, uint8_t suffix) {
    table_[next_code_] = {offset, static_cast<uint16_t>(length), static_cast<uint16_t>(previous_)};
    suffixes_[next_code_++] = suffix;
    width_ = NextCodeWidth(next_code_, width_, early_change_);
  }

  const std::span<const uint8_t> source_;
  const bool early_change_;
  size_t bit_position_ = 0;
  uint32_t width_ = kMinCodeWidth;
  uint32_t next_code_ = kFirstTableCode;
  uint32_t previous_ = kNoCode;
  uint32_t previous_length_ = 0;
  std::array<TableEntry, kCodeCount> table_;
  std::array<uint8_t, kCodeCount> suffixes_;
};

}  // namespace

std::optional<size_t> Codec_LzwDecode(std::span<const uint8_t> source, bool early_change,
                                      codec::OutputBuffer& out, size_t cap) {
  CCodec_LzwDecoder decoder(source, early_change);
  if (!decoder.Decode(out, cap)) return std::nullopt;
  out.Resize(std::min(out.size(), cap));
  return decoder.consumed();
}
