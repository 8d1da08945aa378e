// Progressive LZWDecode (ISO 32000-1, 7.4.4.2). A code that cannot be expanded ends the data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pdf/filters/data_filter.h"

class CPDF_LzwFilter final : public CKV_DataFilter {
 public:
  explicit CPDF_LzwFilter(bool early_change) : early_change_(early_change) {}

 private:
  static constexpr uint32_t kClearCode = 256;
  static constexpr uint32_t kEndCode = 257;
  static constexpr uint32_t kFirstTableCode = 258;
  static constexpr uint32_t kMinCodeWidth = 9;
  static constexpr uint32_t kMaxCodeWidth = 12;
  static constexpr uint32_t kCodeCount = 1 << kMaxCodeWidth;
  static constexpr uint32_t kNoCode = kCodeCount;

  // Sound data stays below this. Damaged data can make a string its own prefix.
  static constexpr size_t kMaxStringLength = 4000;

  struct TableEntry {
    uint16_t prefix;
    uint8_t suffix;
  };

  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;

  // False when the data ends with this code.
  bool Decode(uint32_t code, CKV_BinaryBuffer& output);
  std::span<const uint8_t> Expand(uint32_t code);
  void AddEntry();

  const bool early_change_;
  uint32_t bit_buffer_ = 0;
  uint32_t bits_held_ = 0;
  uint32_t code_width_ = kMinCodeWidth;
  uint32_t next_code_ = kFirstTableCode;
  uint32_t previous_code_ = kNoCode;
  uint8_t first_byte_ = 0;  // of the last string
  std::array<TableEntry, kCodeCount> table_;
  std::array<uint8_t, kMaxStringLength> string_;
};
