// A char code is one to four bytes of a shown string, read as a big-endian number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kNoCharCode = 0xFFFFFFFF;
inline constexpr size_t kMaxCharCodeSize = 4;

using PDF_CharCodeBytes = std::array<uint8_t, kMaxCharCodeSize>;
