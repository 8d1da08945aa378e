// Progressive CCITTFaxDecode (ISO 32000-1, 7.4.6). The data ends with the last of the given rows,
// at the end-of-block pattern, or with the last complete row.
#pragma once

#include <cstdint>

#include "core/memory/heap_array.h"
#include "pdf/filters/data_filter.h"
#include "pdf/filters/filter_parameters.h"

class CPDF_FaxFilter final : public CKV_DataFilter {
 public:
  // The parameters must be valid.
  explicit CPDF_FaxFilter(const PDF_FaxParameters& parameters) : fax_(parameters) {}

 private:
  enum class Outcome { kRow, kEndOfBlock, kOutOfData };

  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;
  void FilterFinish(CKV_BinaryBuffer& output) override;

  bool AllocateRows();
  void DecodeRows(CKV_BinaryBuffer& output, bool finishing);
  void OutputRow(CKV_BinaryBuffer& output);
  void EndAt(int32_t position);
  void WaitForInput();

  // These advance `position`, a bit of `input_`.
  Outcome ReadRow(int32_t& position);
  bool DecodeRow(int32_t& position);
  bool SkipEol(int32_t& position) const;
  bool SkipEndOfBlock(int32_t& position) const;
  int32_t InputBits() const { return input_.GetSize() * 8; }

  const PDF_FaxParameters fax_;
  HeapArray<uint8_t> row_;
  HeapArray<uint8_t> reference_row_;
  int64_t rows_done_ = 0;
  bool opens_with_eol_ = false;  // then every row is taken to begin with an end-of-line code

  CKV_BinaryBuffer input_;
  int32_t position_ = 0;     // the bit behind the last row's codes
  int32_t wanted_size_ = 0;  // of `input_`, before the next attempt at a row
};
