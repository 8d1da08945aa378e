// Big-endian output for the sfnt table writers.
#pragma once

#include <cstdint>
#include <span>

#include "core/memory/heap_vector.h"
#include "core/numeric.h"

namespace sfnt {

// Remembers a failure, so that a table is checked once, when it is complete.
class TableBuilder {
 public:
  // Write the low bits of each value.
  template <typename... T>
  void U16(T... values) {
    (Put(static_cast<uint16_t>(values)), ...);
  }
  template <typename... T>
  void U32(T... values) {
    (Put(static_cast<uint32_t>(values)), ...);
  }

  void Zeros(size_t count) { ok_ = ok_ && bytes_.Resize(bytes_.size() + count); }
  void Bytes(std::span<const uint8_t> bytes) { ok_ = ok_ && bytes_.AppendAll(bytes); }
  void Append(const TableBuilder& other) {
    Require(other.ok_);
    Bytes(other.bytes());
  }

  // Fails the table unless the condition holds.
  void Require(bool condition) { ok_ = ok_ && condition; }

  bool ok() const { return ok_; }
  std::span<const uint8_t> bytes() const { return bytes_.span(); }

 private:
  template <typename T>
  void Put(T value) {
    uint8_t bytes[sizeof(T)];
    StoreBE<T>(bytes, value);
    Bytes(bytes);
  }

  HeapVector<uint8_t> bytes_;
  bool ok_ = true;
};

}  // namespace sfnt
