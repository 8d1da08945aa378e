// How the coding passes of a code-block, counted from 0, fall into codeword segments (T.800 D.4,
// D.6).
#pragma once

#include <algorithm>
#include <cstdint>

#include "jpx/coding_parameters.h"

namespace jpx {

// The top bit plane has only a clean-up pass.
inline constexpr int kMaxPasses = 3 * kMaxBitPlanes - 2;
inline constexpr int kFirstBypassedPass = 10;

enum class PassKind { kCleanup, kSignificance, kRefinement };

constexpr PassKind KindOfPass(int pass) { return static_cast<PassKind>(pass % 3); }

constexpr bool IsRawPass(int pass, uint8_t block_style) {
  return (block_style & kBypass) && pass >= kFirstBypassedPass &&
         KindOfPass(pass) != PassKind::kCleanup;
}

}  // namespace jpx

constexpr int JpxLib_SegmentIndex(int pass, uint8_t block_style) {
  if (block_style & jpx::kTerminateEachPass) return pass;
  if (!(block_style & jpx::kBypass) || pass < jpx::kFirstBypassedPass) return 0;
  const int plane = (pass - jpx::kFirstBypassedPass) / 3;
  return 1 + 2 * plane + (jpx::KindOfPass(pass) == jpx::PassKind::kCleanup);
}

// How many of the `available` passes from `pass` on share its segment.
constexpr int JpxLib_SegmentPasses(int pass, int available, uint8_t block_style) {
  if (block_style & jpx::kTerminateEachPass) return 1;
  if (!(block_style & jpx::kBypass)) return available;
  if (pass < jpx::kFirstBypassedPass) return std::min(available, jpx::kFirstBypassedPass - pass);
  return std::min(available, jpx::KindOfPass(pass) == jpx::PassKind::kSignificance ? 2 : 1);
}
