// Borrowed byte and UTF-16 text, which need not be terminated and may hold zeros.
#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/numeric.h"
#include "core/strings/ascii.h"

template <typename Char>
class BasicStringView {
  static constexpr bool kIsBytes = std::is_same_v<Char, char>;

 public:
  // Elements read as unsigned, so that a byte can index a table.
  using Unit = std::conditional_t<kIsBytes, uint8_t, Char>;

  constexpr BasicStringView() = default;

  // Terminated text. Null is empty.
  constexpr BasicStringView(const Char* text)
      : BasicStringView(text ? std::basic_string_view(text) : std::basic_string_view<Char>()) {}

  // Null, or a length below 1, is empty.
  constexpr BasicStringView(const Char* text, int32_t length)
      : text_(length > 0 ? text : nullptr), length_(text_ ? length : 0) {}

  template <std::same_as<uint8_t> Byte>
  BasicStringView(const Byte* bytes, int32_t length)
      : BasicStringView(reinterpret_cast<const char*>(bytes), length) {}

  constexpr BasicStringView(std::basic_string_view<Char> text)
      : BasicStringView(text.data(), SaturatingCast<int32_t>(text.size())) {}

  explicit BasicStringView(std::span<const Unit> units)
      : BasicStringView(units.data(), SaturatingCast<int32_t>(units.size())) {}

  constexpr int32_t GetLength() const { return length_; }
  constexpr bool IsEmpty() const { return length_ == 0; }

  constexpr const Char* chars() const { return text_; }
  const Unit* data() const { return reinterpret_cast<const Unit*>(text_); }
  constexpr size_t size() const { return static_cast<size_t>(length_); }
  const Unit* begin() const { return data(); }
  const Unit* end() const { return data() + length_; }
  std::span<const Unit> span() const { return {data(), size()}; }
  constexpr std::basic_string_view<Char> AsStd() const { return {text_, size()}; }

  constexpr Unit operator[](int32_t index) const {
    assert(index >= 0 && index < length_);
    return static_cast<Unit>(text_[index]);
  }

  // Negative arguments count as 0, and the result is cut to the text.
  constexpr BasicStringView Mid(int32_t first, int32_t count = INT32_MAX) const {
    first = std::clamp(first, 0, length_);
    return {text_ + first, std::min(count, length_ - first)};
  }
  constexpr BasicStringView Left(int32_t count) const { return Mid(0, count); }
  constexpr BasicStringView Right(int32_t count) const { return Mid(length_ - std::max(count, 0)); }

  // -1, 0 or 1, by unsigned units; a prefix sorts first.
  constexpr int Compare(BasicStringView other) const {
    const int order = AsStd().compare(other.AsStd());
    return (order > 0) - (order < 0);
  }

  // The same with A to Z taken as a to z.
  constexpr int CompareNoCase(BasicStringView other) const {
    for (int32_t i = 0; i < std::min(length_, other.length_); ++i) {
      const Unit a = ToLowerAscii((*this)[i]), b = ToLowerAscii(other[i]);
      if (a != b) return a < b ? -1 : 1;
    }
    return (length_ > other.length_) - (length_ < other.length_);
  }

  constexpr bool EqualNoCase(BasicStringView other) const {
    return length_ == other.length_ && CompareNoCase(other) == 0;
  }

  // The four bytes from `start` as a big-endian code, padded with zeros. 0 outside the text.
  constexpr uint32_t GetID(int32_t start = 0) const {
    static_assert(kIsBytes);
    if (start < 0) return 0;
    const BasicStringView code = Mid(start);
    uint32_t id = 0;
    for (int32_t i = 0; i < 4; ++i) id = id << 8 | (i < code.length_ ? code[i] : 0);
    return id;
  }

  friend constexpr bool operator==(BasicStringView a, BasicStringView b) {
    return a.AsStd() == b.AsStd();
  }
  friend constexpr bool operator<(BasicStringView a, BasicStringView b) { return a.Compare(b) < 0; }

 private:
  const Char* text_ = nullptr;
  int32_t length_ = 0;
};

using CKV_ByteStringView = BasicStringView<char>;
using CKV_WideStringView = BasicStringView<char16_t>;

// The units before the terminator; 0 for null.
constexpr int32_t KV_WideStringLength(const char16_t* text) {
  return CKV_WideStringView(text).GetLength();
}

// hash * 31 + byte, with the bytes taken as signed. A negative length means terminated text.
constexpr uint32_t KV_HashString(const char* text, int32_t length, bool fold_case = false) {
  const auto view = length < 0 ? CKV_ByteStringView(text) : CKV_ByteStringView(text, length);
  uint32_t hash = 0;
  for (const char c : view.AsStd())
    hash = hash * 31 + static_cast<uint32_t>(static_cast<int8_t>(fold_case ? ToLowerAscii(c) : c));
  return hash;
}
