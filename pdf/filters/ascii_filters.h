// Progressive ASCIIHexDecode and ASCII85Decode (ISO 32000-1, 7.4.2 and 7.4.3).
#pragma once

#include <cstdint>
#include <optional>

#include "codec/ascii/base85.h"
#include "pdf/filters/data_filter.h"

// Ends at the first byte that is neither a digit nor white space.
class CPDF_AsciiHexFilter final : public CKV_DataFilter {
 private:
  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;
  void FilterFinish(CKV_BinaryBuffer& output) override { CloseByte(output); }
  void CloseByte(CKV_BinaryBuffer& output);

  std::optional<uint8_t> open_byte_;  // has its high digit
};

// Ignores stray bytes, and ends at the first ">" behind a "~".
class CPDF_Ascii85Filter final : public CKV_DataFilter {
 private:
  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;
  void FilterFinish(CKV_BinaryBuffer& output) override;

  base85::Ascii85Group group_;
  bool in_end_marker_ = false;
};
