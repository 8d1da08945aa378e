// What the marker segments COD, COC, QCD, QCC, RGN and POC say about a tile and its components.
#pragma once

#include <array>
#include <cstdint>

#include "jpx/geometry.h"

namespace jpx {

inline constexpr int kMaxComponents = 16384;
inline constexpr int kMaxLevels = 32;
inline constexpr int kMaxBands = 3 * kMaxLevels + 1;
inline constexpr int kMaxCodeBlockExponent = 10;
inline constexpr int kMaxCodeBlockAreaExponent = 12;
// A sign, the magnitude and one fraction bit make up a 32-bit word.
inline constexpr int kMaxBitPlanes = 30;
// The multiple component transform covers the first three components.
inline constexpr int kTransformedComponents = 3;

// Which segment set a value. A segment overrides those of its own rank and below (T.800 A.6).
enum class Precedence : uint8_t {
  kNone,
  kMainDefault,
  kMainComponent,
  kTileDefault,
  kTileComponent
};

enum class Progression : uint8_t { kLRCP, kRLCP, kRPCL, kPCRL, kCPRL };

// T.800 Table A.19.
enum BlockStyle : uint8_t {
  kBypass = 0x01,
  kResetContexts = 0x02,
  kTerminateEachPass = 0x04,
  kVerticallyCausal = 0x08,
  kPredictableTermination = 0x10,
  kSegmentationSymbols = 0x20,
  kKnownBlockStyles = 0x3F,
};

// The part of COD that holds for all components of a tile.
struct TileStyle {
  Precedence precedence = Precedence::kNone;
  Progression order = Progression::kLRCP;
  uint16_t layers = 0;
  bool component_transform = false;
  bool sop = false;
  bool eph = false;
};

}  // namespace jpx

struct JpxLib_CodingStyle {
  jpx::Precedence precedence = jpx::Precedence::kNone;
  uint8_t levels = 0;
  uint8_t block_style = 0;
  bool reversible = false;
  jpx::Exponents block_size;
  std::array<uint8_t, jpx::kMaxLevels + 1> precinct_sizes{};  // PPy << 4 | PPx

  jpx::Exponents PrecinctSize(int resolution) const {
    return {precinct_sizes[resolution] & 0xF, precinct_sizes[resolution] >> 4};
  }
};

struct JpxLib_Quantization {
  enum class Style : uint8_t { kNone, kDerived, kExpounded };
  struct Step {
    int16_t exponent = 0;
    uint16_t mantissa = 0;
  };

  jpx::Precedence precedence = jpx::Precedence::kNone;
  Style style = Style::kNone;
  uint8_t guard_bits = 0;
  std::array<Step, jpx::kMaxBands> steps{};  // LL, then HL, LH and HH of each resolution
};

namespace jpx {

struct ComponentStyle {
  JpxLib_CodingStyle coding;
  JpxLib_Quantization quantization;
  uint8_t roi_shift = 0;
};

}  // namespace jpx

// A run of packets in one order. The ends are exclusive, and may lie beyond what the tile has.
struct JpxLib_PocEntry {
  jpx::Progression order = jpx::Progression::kLRCP;
  int first_component = 0;
  int end_component = jpx::kMaxComponents;
  int first_resolution = 0;
  int end_resolution = jpx::kMaxLevels + 1;
  int end_layer = UINT16_MAX;
};
