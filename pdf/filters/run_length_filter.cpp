#include "pdf/filters/run_length_filter.h"

#include <algorithm>

void CPDF_RunLenFilter::FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  if (made_from_chunk_ >= pdf::kRunLengthOutputLimit) return Stop();
  while (!input.empty() && !IsEOF()) {
    if (left_in_run_ == 0) {
      code_ = {input[0]};
      input = input.subspan(1);
      if (code_.IsEnd()) return ReportEOF(input.size());
      left_in_run_ = code_.DecodedSize();
    } else if (IsBlockFull(output)) {
      return Pause(input);
    } else {
      input = input.subspan(ContinueRun(input, output));
    }
  }
}

size_t CPDF_RunLenFilter::ContinueRun(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  const bool literal = code_.IsLiteral();
  const size_t count = literal ? std::min(left_in_run_, input.size()) : left_in_run_;
  if (!(literal ? output.Append(input.first(count)) : output.AppendFill(input[0], count))) Stop();
  left_in_run_ -= count;
  made_from_chunk_ += count;
  return literal ? count : 1;
}
