// The tree of records that describes one tile: components, resolutions, precincts, bands and
// code-blocks (T.800 B.3 to B.7). It says where each code-block's bytes lie; it holds no samples.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "jpx/coding_parameters.h"
#include "jpx/geometry.h"
#include "jpx/memory.h"
#include "jpx/tag_tree.h"
#include "jpx/walk_index.h"

struct JpxLib_Codestream;

namespace jpx {

// The bytes that one packet adds to one codeword segment of a code-block.
struct Contribution {
  uint64_t offset = 0;
  uint32_t length = 0;
  uint32_t next = 0;  // the code-block's next contribution
  uint8_t segment = 0;
};

struct CodeBlock {
  static constexpr uint32_t kNone = UINT32_MAX;

  // The ends of a list through JpxLib_Tile::contributions.
  uint32_t first = kNone;
  uint32_t last = kNone;
  int32_t bit_planes = 0;  // Mb less the zero bit planes
  uint8_t passes = 0;
  uint8_t lblock = 3;
};

// How the coefficients and samples of a tile-component are held.
enum class SampleFormat : uint8_t {
  kInt16,    // 5/3
  kInt32,    // 5/3
  kFixed16,  // 9/7, times 2^(kFixedScaleBits - guard bits - depth)
  kFloat,    // 9/7, times 2^(kFloatScaleBits - guard bits - depth)
};
inline constexpr int kFixedScaleBits = 11;
inline constexpr int kFloatScaleBits = 32;

// One band of a resolution, across all precincts.
struct Subband {
  Orientation orientation = Orientation::kLL;
  int magnitude_bits = 0;  // Mb
  float step = 1;          // the quantisation step over 2^(guard bits + depth)
};

}  // namespace jpx

// In raster order.
using JpxLib_CodeBlockTable = jpx::Array<jpx::CodeBlock>;

struct JpxLib_PrecinctBand {
  jpx::Area cells;  // of the band's code-block grid
  JpxLib_CodeBlockTable blocks;
  JpxLib_TagTree inclusion;
  JpxLib_TagTree zero_bit_planes;
};

struct JpxLib_Precinct {
  // Made for the first packet that is not empty, so that memory follows the data that is there.
  jpx::Array<JpxLib_PrecinctBand> bands;
  int layers_read = 0;
};

struct JpxLib_Resolution {
  jpx::Area area;
  jpx::Exponents precinct_size;
  jpx::Exponents band_precinct_size;  // the same in band coordinates
  jpx::Exponents block_size;
  jpx::Area precinct_cells;
  std::span<JpxLib_Precinct> precincts;  // in raster order, in the tile's memory for them
  int band_count = 0;
  std::array<jpx::Subband, 3> bands;

  jpx::Area BandArea(int band) const {
    return band_count == 1 ? area : area.Band(bands[band].orientation);
  }
};

struct JpxLib_TileComponent {
  jpx::Area area;  // at full resolution
  int levels = 0;  // of decomposition
  // The resolutions below it have no samples, and so no precincts (the areas of lower ones lie
  // within those of higher ones). A tiny tile-component with many levels has few others.
  int first_resolution = 0;
  // From the first one up, made for the first packet of the tile, so that a tile without packet
  // data costs what its samples do. They lie in the tile's memory for them.
  std::span<JpxLib_Resolution> resolutions;
  bool has_data = false;  // a packet added to one of its code-blocks

  // The plan for the current scale: a down-scale drops levels, and the output reduces by the rest.
  int decoded_levels = 0;
  int64_t reduction = 1;
  int64_t remaining_reduction = 1;
  bool reduce_by_picking = false;  // palette indices cannot be averaged
  jpx::Area decoded_area;

  jpx::SampleFormat format = jpx::SampleFormat::kInt32;
  int scale_guard_bits = 0;  // the guard bits in the scale of 9/7 samples

  const jpx::Area& DecodedArea() const { return decoded_area; }
  // For resolutions from the first one up.
  JpxLib_Resolution& At(int resolution) { return resolutions[resolution - first_resolution]; }
  const JpxLib_Resolution& At(int resolution) const {
    return resolutions[resolution - first_resolution];
  }
  // That of any resolution, without its record.
  jpx::Area AreaAt(int resolution) const {
    return area.Subsample(int64_t{1} << (levels - resolution));
  }
};

namespace jpx {

// A precinct and the keys by which the progression orders sort it.
struct PrecinctRef {
  uint32_t x = 0;  // where it starts on the reference grid
  uint32_t y = 0;
  uint32_t index = 0;
  uint16_t component = 0;
  uint8_t resolution = 0;
};

// How far the packets of a tile have been read. It lets the next tile-part go on from there.
struct PacketWalk {
  size_t change = 0;  // the progression change in force
  bool started = false;
  bool broken = false;  // after a damaged header no later packet can be found
  // The layers that finished progressions have read in every precinct of each resolution.
  WalkIndex walked;
  uint64_t packets = 0;  // that the tile's precincts and layers make
  uint64_t read = 0;     // of those
  Array<PrecinctRef> order;
  // The precincts that take turns layer by layer, and the next packet among them.
  size_t group_begin = 0;
  size_t group_end = 0;
  size_t next = 0;
  int layer = 0;
};

}  // namespace jpx

// Everything in it belongs to one region decode.
struct JpxLib_Tile {
  jpx::TileStyle style;
  jpx::Array<jpx::ComponentStyle> own_styles;  // empty while those of the main header hold
  jpx::Array<JpxLib_PocEntry> changes;         // they go in front of the main header's
  bool in_window = false;

  jpx::Array<JpxLib_TileComponent> components;  // empty unless a tile-part was read
  bool has_resolutions = false;                 // and everything below them
  // The resolutions and precincts of all components, in two blocks rather than two for each
  // component: a tiny tile of many components has little else to make.
  jpx::Array<JpxLib_Resolution> resolutions;
  jpx::Array<JpxLib_Precinct> precincts;
  jpx::Array<jpx::Contribution> contributions;
  jpx::PacketWalk walk;

  bool built() const { return !components.empty(); }
};

// Makes the components with their areas and level counts. A failure leaves the tile unbuilt.
int32_t JpxLib_TileComponentsCreate(JpxLib_Allocator& allocator, JpxLib_Codestream& codestream,
                                    int tile_index);
// Makes the resolutions and precincts of the components.
int32_t JpxLib_TileBuild(JpxLib_Allocator& allocator, JpxLib_Codestream& codestream,
                         int tile_index);
// Drops what was built and read. The values from the tile-part headers stay.
void JpxLib_TileRelease(JpxLib_Tile& tile);

int32_t JpxLib_PrecinctBandsCreate(JpxLib_Allocator& allocator, JpxLib_Resolution& resolution,
                                   uint32_t precinct_index);

// The code-block in a cell of the band's code-block grid, or null when no packet has added to it.
const jpx::CodeBlock* JpxLib_FindCodeBlock(const JpxLib_Resolution& resolution, int band,
                                           int64_t column, int64_t row);
jpx::Area JpxLib_CodeBlockRect(const JpxLib_Resolution& resolution, int band, int64_t column,
                               int64_t row);
