// Progressive LZWDecode (ISO 32000-1, 7.4.4.2). A code that cannot be expanded ends the data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "codec/flate/lzw_codes.h"
#include "pdf/filters/data_filter.h"

class CPDF_LzwFilter final : public CKV_DataFilter {
 public:
  explicit CPDF_LzwFilter(bool early_change) : early_change_(early_change) {}

 private:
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
  uint32_t code_width_ = lzw::kMinCodeWidth;
  uint32_t next_code_ = lzw::kFirstTableCode;
  uint32_t previous_code_ = lzw::kNoCode;
  uint8_t first_byte_ = 0;  // of the last string
  std::array<TableEntry, lzw::kCodeCount> table_;
  std::array<uint8_t, lzw::kMaxStringLength> string_;
};
