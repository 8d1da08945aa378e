// Tells the EI that ends the Flate data of an inline image from the same bytes inside that data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "codec/flate/predictor.h"
#include "codec/flate/zlib_stream.h"

class CPDF_Dictionary;

namespace pdf {

class FlateEndCheck {
 public:
  // `parameters`, which may be null, must outlive the check.
  FlateEndCheck(int32_t expected_size, const CPDF_Dictionary* parameters);

  // `data` is all that precedes the EI, and only grows from call to call. `following` is what is at
  // hand behind it.
  bool IsEnd(std::span<const uint8_t> data, std::span<const uint8_t> following);

 private:
  bool DecodesToExpectedSize(std::span<const uint8_t> data);
  void Inflate(std::span<const uint8_t> data);
  uint64_t DecodedSize() const;

  const uint64_t expected_size_;
  const CPDF_Dictionary* const parameters_;
  const Codec_Predictor predictor_;

  // One inflater runs along, so that many false markers cost no more than one pass.
  Codec_InflateStreamPtr inflater_;
  size_t fed_ = 0;
  uint64_t inflated_ = 0;
  bool ended_ = false;
  std::optional<uint64_t> refused_at_;  // an inflated size at which the whole decoder failed
};

}  // namespace pdf
