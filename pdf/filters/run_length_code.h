// The length byte that opens a run of RunLength data (ISO 32000-1, 7.4.5).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pdf {

struct RunLengthCode {
  static constexpr uint8_t kEnd = 128;

  bool IsEnd() const { return byte == kEnd; }

  // A literal run is followed by its bytes, and any other by the one byte to repeat.
  bool IsLiteral() const { return byte < kEnd; }
  size_t DecodedSize() const { return IsLiteral() ? byte + 1 : 257 - byte; }

  uint8_t byte = 0;
};

// No stream may expand to this much RunLength output in one piece.
inline constexpr size_t kRunLengthOutputLimit = 20 << 20;

}  // namespace pdf
