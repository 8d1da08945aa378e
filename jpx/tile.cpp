/*
 * Builds the structure of a tile from its coding styles: components, resolutions, precincts and,
 * for single precincts, the tables of code-blocks. JpxLib_TileComponentsCreate must come first,
 * then JpxLib_TileBuild, and only then can JpxLib_PrecinctBandsCreate fill a precinct. Resolutions
 * and precincts each lie in one array owned by the tile, and their users hold spans into it, so
 * these arrays must not be resized while the spans are in use. Sizes of precincts and code-blocks
 * are exponents of two.
 */
#include "jpx/tile.h"

#include <algorithm>
#include <cstdint>

#include "jpx/codestream.h"

namespace {

using jpx::Area;
using jpx::Orientation;

// The resolutions below the first lie within a single sample or none.
int FirstResolution(const JpxLib_CodingStyle& coding, const JpxLib_TileComponent& component) {
  // The direction that allows fewer halvings decides: with 5 levels and 3 halvings, resolutions 2
  // to 5 are kept. A negative count gives levels + 1, one past the last resolution, so the
  // component gets none.
  const int halvings = std::min(component.area.x.MostHalvings(), component.area.y.MostHalvings());
  return halvings < 0 ? coding.levels + 1 : std::max(0, coding.levels - halvings);
}

void SetUpResolution(const JpxLib_CodingStyle& coding, const JpxLib_TileComponent& component, int r,
                     JpxLib_Resolution& resolution) {
  resolution.area = component.AreaAt(r);
  resolution.precinct_size = resolution.band_precinct_size = coding.PrecinctSize(r);
  resolution.band_count = 1;
  // The bands have half the resolution's scale, so a precinct exponent of 7 covers 128 samples of
  // the resolution but 64 of each band. The code-block exponent is then limited to the band's,
  // which keeps a code-block from spanning two precincts.
  if (r > 0) {
    --resolution.band_precinct_size.x;
    --resolution.band_precinct_size.y;
    resolution.band_count = 3;
    resolution.bands = {{{Orientation::kHL}, {Orientation::kLH}, {Orientation::kHH}}};
  }
  resolution.block_size = {std::min(coding.block_size.x, resolution.band_precinct_size.x),
                           std::min(coding.block_size.y, resolution.band_precinct_size.y)};
  resolution.precinct_cells = resolution.area.Cells(resolution.precinct_size);
}

// Adds `count` to `total` unless the sum could not be allocated.
bool AddCount(uint64_t& total, uint64_t count, size_t element_size) {
  // As `total` never exceeds `most`, the subtraction can't wrap, whereas adding first could.
  const uint64_t most = SIZE_MAX / element_size;
  if (count > most - total) return false;
  total += count;
  return true;
}

// Makes the resolutions of every component of `tile` in one block, and counts their precincts.
int32_t JpxLib_ResolutionsCreate(JpxLib_Allocator& allocator,
                                 std::span<const jpx::ComponentStyle> styles, JpxLib_Tile& tile,
                                 uint64_t& precincts) {
  // The resolutions are counted before they are allocated, since the spans handed out below need
  // an array that no longer grows. Both loops must agree on the number for each component, or the
  // spans would not fit.
  uint64_t resolutions = 0;
  for (size_t c = 0; c < styles.size(); ++c) {
    JpxLib_TileComponent& component = tile.components[c];
    component.first_resolution = FirstResolution(styles[c].coding, component);
    resolutions += styles[c].coding.levels + 1 - component.first_resolution;
  }
  if (const int32_t error = tile.resolutions.Resize(allocator, resolutions)) return error;

  precincts = 0;
  std::span<JpxLib_Resolution> rest(tile.resolutions.data(), tile.resolutions.size());
  for (size_t c = 0; c < styles.size(); ++c) {
    JpxLib_TileComponent& component = tile.components[c];
    const JpxLib_CodingStyle& coding = styles[c].coding;
    const auto count = static_cast<size_t>(coding.levels + 1 - component.first_resolution);
    component.resolutions = rest.first(count);
    rest = rest.subspan(count);
    for (int r = component.first_resolution; r <= coding.levels; ++r) {
      JpxLib_Resolution& resolution = component.At(r);
      SetUpResolution(coding, component, r, resolution);
      if (!AddCount(precincts, resolution.precinct_cells.size(), sizeof(JpxLib_Precinct)))
        return kJpxOutOfMemory;
    }
  }
  return kJpxOk;
}

// Makes the `count` precincts of the tile's resolutions in one block, and gives each its own.
int32_t JpxLib_PrecinctsCreate(JpxLib_Allocator& allocator, uint64_t count, JpxLib_Tile& tile) {
  if (const int32_t error = tile.precincts.Resize(allocator, count)) return error;
  std::span<JpxLib_Precinct> unplaced(tile.precincts.data(), tile.precincts.size());
  // The spans fit because `count` is the sum of these same cell counts, as
  // JpxLib_ResolutionsCreate added them up.
  for (JpxLib_Resolution& resolution : tile.resolutions) {
    const auto cells = static_cast<size_t>(resolution.precinct_cells.size());
    resolution.precincts = unplaced.first(cells);
    unplaced = unplaced.subspan(cells);
  }
  return kJpxOk;
}

int32_t JpxLib_CodeBlockTableCreate(JpxLib_Allocator& allocator, JpxLib_PrecinctBand& band) {
  // A band without code-blocks in this precinct keeps an empty table, and no tag tree is set up
  // with a side of 0.
  if (band.cells.empty()) return kJpxOk;
  if (const int32_t error = band.blocks.Resize(allocator, band.cells.size())) return error;
  const auto across = static_cast<uint32_t>(band.cells.x.size());
  const auto down = static_cast<uint32_t>(band.cells.y.size());
  if (const int32_t error = JpxLib_TagTreeInit(band.inclusion, allocator, across, down))
    return error;
  return JpxLib_TagTreeInit(band.zero_bit_planes, allocator, across, down);
}

}  // namespace

int32_t JpxLib_TileComponentsCreate(JpxLib_Allocator& allocator, JpxLib_Codestream& codestream,
                                    int tile_index) {
  JpxLib_Tile& tile = codestream.tiles[tile_index];
  JpxLib_TileRelease(tile);
  if (tile.style.layers == 0) return kJpxInconsistent;

  const std::span<const jpx::ComponentStyle> styles = codestream.StylesOf(tile);
  // The components are built aside and moved in at the end, so a failed allocation leaves the tile
  // released and not half filled.
  jpx::Array<JpxLib_TileComponent> components;
  if (const int32_t error = components.Resize(allocator, styles.size())) return error;
  const Area tile_area = codestream.TileArea(tile_index);
  for (size_t c = 0; c < styles.size(); ++c) {
    components[c].area = codestream.components[c].SamplesIn(tile_area);
    components[c].levels = styles[c].coding.levels;
  }
  tile.components = std::move(components);
  return kJpxOk;
}

int32_t JpxLib_TileBuild(JpxLib_Allocator& allocator, JpxLib_Codestream& codestream,
                         int tile_index) {
  JpxLib_Tile& tile = codestream.tiles[tile_index];
  uint64_t precincts = 0;
  int32_t error = JpxLib_ResolutionsCreate(allocator, codestream.StylesOf(tile), tile, precincts);
  if (error == kJpxOk) error = JpxLib_PrecinctsCreate(allocator, precincts, tile);
  if (error != kJpxOk) {
    // The components' spans point into tile.resolutions and have to be cleared along with it. The
    // components themselves remain.
    for (JpxLib_TileComponent& component : tile.components) component.resolutions = {};
    tile.precincts = {};
    tile.resolutions = {};
    return error;
  }
  tile.has_resolutions = true;
  return kJpxOk;
}

// The tile's style survives, and JpxLib_TileComponentsCreate depends on that: it reads the style
// right after the release.
void JpxLib_TileRelease(JpxLib_Tile& tile) {
  tile.components = {};
  tile.has_resolutions = false;
  tile.precincts = {};
  tile.resolutions = {};
  tile.contributions = {};
  tile.walk = {};
}

// The index must be below precinct_cells.size() and counts in raster order: with columns 2 to 4,
// index 4 is column 3 in the second row. The same cell numbers hold in the bands, where both the
// coordinates and the precinct size are halved. On failure the precinct keeps the bands it had.
int32_t JpxLib_PrecinctBandsCreate(JpxLib_Allocator& allocator, JpxLib_Resolution& resolution,
                                   uint32_t precinct_index) {
  const Area& cells = resolution.precinct_cells;
  const Area cell =
      Area::Cell(cells.x.begin + precinct_index % cells.x.size(),
                 cells.y.begin + precinct_index / cells.x.size(), resolution.band_precinct_size);
  jpx::Array<JpxLib_PrecinctBand> bands;
  if (const int32_t error = bands.Resize(allocator, resolution.band_count)) return error;
  for (int b = 0; b < resolution.band_count; ++b) {
    bands[b].cells = cell.Clip(resolution.BandArea(b)).Cells(resolution.block_size);
    if (const int32_t error = JpxLib_CodeBlockTableCreate(allocator, bands[b])) return error;
  }
  resolution.precincts[precinct_index].bands = std::move(bands);
  return kJpxOk;
}

// Column and row count code-blocks on the band's grid, not within a precinct. The shift turns them
// into precinct numbers: with exponents 7 for the precinct and 6 for the block, column 5 lies in
// precinct column 2. The shift can't be negative, because SetUpResolution limits the block size.
// Null stands for a precinct whose bands were not created and for a block without passes.
const jpx::CodeBlock* JpxLib_FindCodeBlock(const JpxLib_Resolution& resolution, int band,
                                           int64_t column, int64_t row) {
  const JpxLib_Precinct& precinct = resolution.precincts[resolution.precinct_cells.IndexOf(
      column >> (resolution.band_precinct_size.x - resolution.block_size.x),
      row >> (resolution.band_precinct_size.y - resolution.block_size.y))];
  if (precinct.bands.empty()) return nullptr;
  const JpxLib_PrecinctBand& part = precinct.bands[band];
  const jpx::CodeBlock& block = part.blocks[part.cells.IndexOf(column, row)];
  return block.passes > 0 ? &block : nullptr;
}

// Blocks at the band's edge come out smaller: with exponent 6, column 1 covers samples 64 to 127,
// but only 64 to 99 if the band ends at 100.
Area JpxLib_CodeBlockRect(const JpxLib_Resolution& resolution, int band, int64_t column,
                          int64_t row) {
  return Area::Cell(column, row, resolution.block_size).Clip(resolution.BandArea(band));
}
