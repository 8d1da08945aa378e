// The LZW coding of PDF and TIFF (ISO 32000-1, 7.4.4.2).

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "codec/output_buffer.h"

// Decodes into the empty `out` and answers the source bytes consumed. A code that cannot be
// expanded ends the data, and so does the `cap`-th byte. Fails when memory runs out, or when a
// table code opens the data or follows a clear code.
std::optional<size_t> Codec_LzwDecode(std::span<const uint8_t> source, bool early_change,
                                      codec::OutputBuffer& out, size_t cap = SIZE_MAX);
