// A slow and literal JPEG 2000 encoder that can use every tool of a codestream.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "jpx/coding_parameters.h"
#include "tests/support/jpx/bytes.h"
#include "tests/support/jpx/plane.h"

namespace jpx_test {

struct ComponentSpec {
  int depth = 8;
  bool is_signed = false;
  int step_x = 1;
  int step_y = 1;
  int guard_bits = 2;
  std::optional<int> levels = {};  // in a COC
  int roi_shift = 0;               // the region is every other coefficient
};

struct Coding {
  bool reversible = true;
  int levels = 2;
  jpx::Exponents block_size = {3, 3};
  int block_style = 0;
  std::optional<jpx::Exponents> precinct_size = {};
  jpx::Progression order = jpx::Progression::kLRCP;
  int layers = 1;
  bool component_transform = false;
  bool packet_markers = false;  // SOP and EPH
};

enum class Headers { kInline, kPpm, kPpt };

struct Spec {
  jpx::Area image = {{0, 29}, {0, 22}};
  std::optional<jpx::Area> first_tile = {};
  std::vector<ComponentSpec> components = {{}};
  Coding coding = {};
  std::optional<Coding> tile_coding = {};  // every tile overrides the main header with it
  bool derived_steps = false;
  std::vector<JpxLib_PocEntry> changes = {};
  size_t changes_in_tile = 0;  // the leading ones stand in each tile's first header
  int tile_parts = 1;          // per tile; the tiles take turns
  Headers headers = Headers::kInline;
  std::optional<int> tlm_tile_bytes = {};  // TLM segments with this ST

  jpx::Area AreaOf(size_t component) const {
    return {image.x.Subsample(components[component].step_x),
            image.y.Subsample(components[component].step_y)};
  }
};

inline const std::vector<ComponentSpec> kThreeComponents(3);

// Slopes, noise and a flat corner, over the whole range of each component.
Planes MakePicture(const Spec& spec);

Bytes Encode(const Spec& spec, const Planes& planes);
inline Bytes Encode(const Spec& spec) { return Encode(spec, MakePicture(spec)); }

// What remains of a plane after so many levels of the 5/3 analysis.
Plane LowBand(const Plane& plane, int levels);

}  // namespace jpx_test
