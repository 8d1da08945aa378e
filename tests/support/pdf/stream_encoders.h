// Encoders of stream data that share no code with the decoders under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tests/support/codec/jpeg_encoder.h"

// By zlib.
std::vector<uint8_t> EncodeFlate(std::span<const uint8_t> data);

// Both break their lines, and leave the end marker to the caller.
std::vector<uint8_t> EncodeHex(std::span<const uint8_t> data);
std::vector<uint8_t> EncodeAscii85(std::span<const uint8_t> data);

// Gives the rows each of the five PNG filters in turn. The last row may be short.
std::vector<uint8_t> EncodePngRows(std::span<const uint8_t> data, size_t row_bytes,
                                   size_t pixel_bytes);
