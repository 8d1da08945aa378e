// What the main header of a codestream says, and the tiles.
#pragma once

#include <cstdint>
#include <span>

#include "jpx/coding_parameters.h"
#include "jpx/geometry.h"
#include "jpx/memory.h"
#include "jpx/tile.h"

namespace jpx {

struct Component {
  uint8_t depth = 0;
  bool is_signed = false;
  uint8_t step_x = 1;  // XRsiz
  uint8_t step_y = 1;  // YRsiz

  Area SamplesIn(const Area& grid) const {
    return {grid.x.Subsample(step_x), grid.y.Subsample(step_y)};
  }
};

// Where the body of a segment lies in the input.
struct Extent {
  uint64_t position = 0;
  uint32_t length = 0;
};

}  // namespace jpx

// The tile-part lengths of the TLM segments, by Ztlm.
struct JpxLib_TlmIndex {
  // The segment names no tiles: each has one tile-part, and they come in order.
  static constexpr int32_t kImpliedTile = -1;
  struct Entry {
    int32_t tile = kImpliedTile;
    uint32_t length = 0;
  };

  jpx::Array<jpx::Array<Entry>> segments;
};

struct JpxLib_Codestream {
  jpx::Area image;       // on the reference grid
  jpx::Area first_tile;  // the cell of tile 0, which may reach beyond the image
  int tiles_across = 0;
  jpx::Array<jpx::Component> components;

  // They hold in every tile until its own header says otherwise.
  jpx::TileStyle style;
  jpx::Array<jpx::ComponentStyle> styles;
  jpx::Array<int> magnitude_bits;  // the largest Mb of any band under each of the styles
  jpx::Array<JpxLib_PocEntry> changes;

  bool has_ppm = false;
  jpx::Array<uint8_t> ppm;  // the PPM segments, joined
  JpxLib_TlmIndex tlm;
  uint64_t first_tile_part = 0;

  jpx::Array<JpxLib_Tile> tiles;

  // What walking the packets has cost over the handle's life: the precincts listed for
  // progressions, which should not outgrow the packets read by more than a tile's precincts.
  uint64_t precincts_listed = 0;
  uint64_t packets_read = 0;
  // Progression changes walked through in a tile that still had packets, without reading one, and
  // the samples of the tiles walked, from which their budget comes.
  uint64_t empty_changes = 0;
  uint64_t samples_walked = 0;
  // The coding passes run over code-blocks, which data that ends early should not keep going, and
  // the groups of samples that a refinement pass gave one decision for all.
  uint64_t coding_passes = 0;
  uint64_t groups_refined_at_once = 0;

  jpx::Area TileArea(int index) const {
    const jpx::Area cell = {first_tile.x.Move(index % tiles_across * first_tile.x.size()),
                            first_tile.y.Move(index / tiles_across * first_tile.y.size())};
    return cell.Clip(image);
  }

  std::span<const jpx::ComponentStyle> StylesOf(const JpxLib_Tile& tile) const {
    return tile.own_styles.empty() ? styles : tile.own_styles;
  }
};
