// The checked cursor through which every parser reads untrusted bytes.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/numeric.h"

// Borrows its data and is cheap to copy, so a copy serves to look ahead. An operation that would
// pass the end answers nothing (or false) and does not move.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  std::span<const uint8_t> data() const { return data_; }
  size_t size() const { return data_.size(); }
  size_t position() const { return position_; }
  size_t remaining() const { return data_.size() - position_; }
  bool AtEnd() const { return remaining() == 0; }

  // The unread bytes, which stay unread.
  std::span<const uint8_t> Rest() const { return data_.subspan(position_); }

  // The end itself is a valid position.
  [[nodiscard]] bool Seek(size_t position) {
    if (position > size()) return false;
    position_ = position;
    return true;
  }

  [[nodiscard]] bool Skip(size_t count) { return Bytes(count).has_value(); }

  // `count` bytes at an offset from the start, whatever the position.
  std::optional<std::span<const uint8_t>> BytesAt(size_t offset, size_t count) const {
    if (offset > size() || count > size() - offset) return std::nullopt;
    return data_.subspan(offset, count);
  }

  std::optional<std::span<const uint8_t>> Bytes(size_t count) {
    if (count > remaining()) return std::nullopt;
    position_ += count;
    return data_.subspan(position_ - count, count);
  }

  // Consumes `count` bytes and answers a reader confined to them.
  std::optional<ByteReader> SubReader(size_t count) {
    const auto bytes = Bytes(count);
    if (!bytes) return std::nullopt;
    return ByteReader(*bytes);
  }

  // Read a run of fields, each as wide as its type: all of them, or none.
  //
  //   if (!in.ReadBE(header.width, header.height, header.depth)) return std::nullopt;
  template <std::integral... T>
  [[nodiscard]] bool ReadBE(T&... fields) {
    if ((sizeof(T) + ...) > remaining()) return false;
    ((fields = ByteSwap(Take<T>())), ...);
    return true;
  }

  template <std::integral... T>
  [[nodiscard]] bool ReadLE(T&... fields) {
    if ((sizeof(T) + ...) > remaining()) return false;
    ((fields = Take<T>()), ...);
    return true;
  }

  template <std::integral T>
  std::optional<T> BE() {
    if (sizeof(T) > remaining()) return std::nullopt;
    return ByteSwap(Take<T>());
  }

  template <std::integral T>
  std::optional<T> LE() {
    if (sizeof(T) > remaining()) return std::nullopt;
    return Take<T>();
  }

  std::optional<uint8_t> PeekU8() const { return ByteReader(*this).U8(); }
  std::optional<uint8_t> U8() { return LE<uint8_t>(); }
  std::optional<int8_t> I8() { return LE<int8_t>(); }
  std::optional<uint16_t> U16BE() { return BE<uint16_t>(); }
  std::optional<uint16_t> U16LE() { return LE<uint16_t>(); }
  std::optional<int16_t> I16BE() { return BE<int16_t>(); }
  std::optional<int16_t> I16LE() { return LE<int16_t>(); }
  std::optional<uint32_t> U32BE() { return BE<uint32_t>(); }
  std::optional<uint32_t> U32LE() { return LE<uint32_t>(); }
  std::optional<int32_t> I32BE() { return BE<int32_t>(); }
  std::optional<int32_t> I32LE() { return LE<int32_t>(); }
  std::optional<uint64_t> U64BE() { return BE<uint64_t>(); }
  std::optional<uint64_t> U64LE() { return LE<uint64_t>(); }

  // A big-endian field whose width, 0 to 4 bytes, is itself data.
  std::optional<uint32_t> UIntBE(size_t width) {
    if (width > sizeof(uint32_t) || width > remaining()) return std::nullopt;
    uint32_t value = 0;
    while (width-- > 0) value = value << 8 | Take<uint8_t>();
    return value;
  }

 private:
  template <std::integral T>
  T Take() {
    const T value = LoadLE<T>(data_.data() + position_);
    position_ += sizeof(T);
    return value;
  }

  std::span<const uint8_t> data_;
  size_t position_ = 0;
};
