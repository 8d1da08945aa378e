// Progressive RunLengthDecode. It stops when one chunk of raw data has expanded to 20 MiB.
#pragma once

#include <cstddef>

#include "codec/basic/run_length.h"
#include "pdf/filters/data_filter.h"

namespace pdf {

// No stream may expand to this much RunLength output in one piece.
inline constexpr size_t kRunLengthOutputLimit = 20 << 20;

}  // namespace pdf

class CPDF_RunLenFilter final : public CKV_DataFilter {
 private:
  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;
  void OnNewChunk() override { made_from_chunk_ = 0; }

  // Answers the input bytes taken.
  size_t ContinueRun(std::span<const uint8_t> input, CKV_BinaryBuffer& output);

  codec::RunLengthCode code_;
  size_t left_in_run_ = 0;  // 0 when a length byte is next
  size_t made_from_chunk_ = 0;
};
