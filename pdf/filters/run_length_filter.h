// Progressive RunLengthDecode. It stops when one chunk of raw data has expanded to 20 MiB.
#pragma once

#include <cstddef>

#include "pdf/filters/data_filter.h"
#include "pdf/filters/run_length_code.h"

class CPDF_RunLenFilter final : public CKV_DataFilter {
 private:
  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;
  void OnNewChunk() override { made_from_chunk_ = 0; }

  // Answers the input bytes taken.
  size_t ContinueRun(std::span<const uint8_t> input, CKV_BinaryBuffer& output);

  pdf::RunLengthCode code_;
  size_t left_in_run_ = 0;  // 0 when a length byte is next
  size_t made_from_chunk_ = 0;
};
