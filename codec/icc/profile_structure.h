// What a profile's transform tables may cost the colour engine, read from the profile's own
// structure before the engine opens it: the multiProcessElement pipelines (their elements, curve
// segments and grid points) and the grids of the lut and lutAtoB/lutBtoA tables.
#pragma once

#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"

namespace icc {

// Some twenty times what real pipelines hold; the reasons stand beside `IsDearPipeline`.
inline constexpr uint32_t kMaxPipelineElements = 64;
inline constexpr uint32_t kMaxCurveSegments = 64;
inline constexpr uint64_t kMaxPipelineSegments = 256;
inline constexpr uint64_t kMaxEvaluationCost = 4096;

enum class ProfileScreen : uint8_t {
  kAsIs,      // open the bytes as they are
  kWithout,   // open `copy`: the same profile without the tables past the bounds
  kUnusable,  // no memory for the copy
};

struct ScreenedProfile {
  ProfileScreen screen = ProfileScreen::kAsIs;
  HeapArray<uint8_t> copy;
  uint32_t dropped_tags = 0;
};

// A profile whose tag table cannot be read is left to the colour engine, which refuses it.
ScreenedProfile ScreenProfile(std::span<const uint8_t> profile);

}  // namespace icc
