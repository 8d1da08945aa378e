// The flags in which a sample keeps what it knows of its neighbours, and the contexts that follow
// from them (T.800 D.3).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "jpx/geometry.h"
#include "jpx/mq_decoder.h"

namespace jpx {

enum NeighbourFlag : uint16_t {
  // Which neighbours are significant.
  kNorthWest = 0x01,
  kNorth = 0x02,
  kNorthEast = 0x04,
  kWest = 0x08,
  kEast = 0x10,
  kSouthWest = 0x20,
  kSouth = 0x40,
  kSouthEast = 0x80,
  // Which signs occur among the significant ones in line with the sample.
  kVerticalPositive = 0x100,
  kVerticalNegative = 0x200,
  kHorizontalPositive = 0x400,
  kHorizontalNegative = 0x800,
};
inline constexpr int kSignFlagsShift = 8;

// T.800 Table D.1.
constexpr int ZeroCodingLabel(Orientation band, int horizontal, int vertical, int diagonal) {
  if (band == Orientation::kHH) {
    const int straight = horizontal + vertical;
    if (diagonal >= 3) return 8;
    if (diagonal == 2) return 6 + std::min(straight, 1);
    return 3 * diagonal + std::min(straight, 2);
  }
  if (band == Orientation::kHL) std::swap(horizontal, vertical);
  if (horizontal == 2) return 8;
  if (horizontal == 1) return vertical > 0 ? 7 : 5 + std::min(diagonal, 1);
  return vertical > 0 ? 2 + vertical : std::min(diagonal, 2);
}

// By orientation, then by the low byte of the flags.
constexpr std::array<std::array<uint8_t, 256>, 4> JpxLib_BuildZeroCodingTables() {
  std::array<std::array<uint8_t, 256>, 4> tables{};
  for (size_t band = 0; band < tables.size(); ++band) {
    for (unsigned flags = 0; flags < 256; ++flags) {
      const int label = ZeroCodingLabel(
          static_cast<Orientation>(band), std::popcount(flags & (kWest | kEast)),
          std::popcount(flags & (kNorth | kSouth)),
          std::popcount(flags & (kNorthWest | kNorthEast | kSouthWest | kSouthEast)));
      tables[band][flags] = static_cast<uint8_t>(kFirstZeroContext + label);
    }
  }
  return tables;
}

struct SignContext {
  uint8_t context = 0;
  uint8_t flip = 0;  // the XORbit
};

// T.800 Tables D.2 and D.3, by the four sign flags.
constexpr std::array<SignContext, 16> JpxLib_BuildSignTable() {
  std::array<SignContext, 16> table;
  for (int flags = 0; flags < 16; ++flags) {
    const int vertical = (flags & 1) - (flags >> 1 & 1);
    const int horizontal = (flags >> 2 & 1) - (flags >> 3);
    const int label = 3 * horizontal + vertical;
    table[flags] = {static_cast<uint8_t>(kFirstSignContext + std::max(label, -label)), label < 0};
  }
  return table;
}

inline constexpr auto kZeroCodingTables = JpxLib_BuildZeroCodingTables();
inline constexpr auto kSignTable = JpxLib_BuildSignTable();

}  // namespace jpx
