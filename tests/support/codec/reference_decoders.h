// Slow and obvious decoders, a bit and a pixel at a time. They say what damaged data must give,
// about which no other library's coder has an opinion.

#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "tests/support/codec/stream_fixtures.h"

namespace codec_test {

// What Codec_FaxG4DecodeImage writes with a pitch of 0.
Bytes ReferenceGroup4Decode(std::span<const uint8_t> data, int32_t columns, int32_t rows);

std::optional<Bytes> ReferenceLzwDecode(std::span<const uint8_t> data, bool early_change);

}  // namespace codec_test
