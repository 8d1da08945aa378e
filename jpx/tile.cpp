#include "jpx/tile.h"

#include <algorithm>

#include "jpx/codestream.h"

namespace {

using jpx::Area;
using jpx::Orientation;

int32_t JpxLib_PrecinctsCreate(JpxLib_Allocator& allocator, JpxLib_Resolution& resolution) {
  resolution.precinct_cells = resolution.area.Cells(resolution.precinct_size);
  return resolution.precincts.Resize(allocator, resolution.precinct_cells.size());
}

int32_t JpxLib_ResolutionsCreate(JpxLib_Allocator& allocator, const JpxLib_CodingStyle& coding,
                                 JpxLib_TileComponent& component) {
  const int halvings = std::min(component.area.x.MostHalvings(), component.area.y.MostHalvings());
  const int first = halvings < 0 ? coding.levels + 1 : std::max(0, coding.levels - halvings);
  component.first_resolution = first;
  if (const int32_t error = component.resolutions.Resize(allocator, coding.levels + 1 - first))
    return error;
  for (int r = first; r <= coding.levels; ++r) {
    JpxLib_Resolution& resolution = component.At(r);
    resolution.area = component.AreaAt(r);
    resolution.precinct_size = resolution.band_precinct_size = coding.PrecinctSize(r);
    resolution.band_count = 1;
    if (r > 0) {
      --resolution.band_precinct_size.x;
      --resolution.band_precinct_size.y;
      resolution.band_count = 3;
      resolution.bands = {{{Orientation::kHL}, {Orientation::kLH}, {Orientation::kHH}}};
    }
    resolution.block_size = {std::min(coding.block_size.x, resolution.band_precinct_size.x),
                             std::min(coding.block_size.y, resolution.band_precinct_size.y)};
    if (const int32_t error = JpxLib_PrecinctsCreate(allocator, resolution)) return error;
  }
  return kJpxOk;
}

int32_t JpxLib_CodeBlockTableCreate(JpxLib_Allocator& allocator, JpxLib_PrecinctBand& band) {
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
  const std::span<const jpx::ComponentStyle> styles = codestream.StylesOf(tile);
  for (size_t c = 0; c < styles.size(); ++c) {
    if (const int32_t error =
            JpxLib_ResolutionsCreate(allocator, styles[c].coding, tile.components[c])) {
      for (JpxLib_TileComponent& component : tile.components) component.resolutions = {};
      return error;
    }
  }
  tile.has_resolutions = true;
  return kJpxOk;
}

void JpxLib_TileRelease(JpxLib_Tile& tile) {
  tile.components = {};
  tile.has_resolutions = false;
  tile.contributions = {};
  tile.walk = {};
}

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

Area JpxLib_CodeBlockRect(const JpxLib_Resolution& resolution, int band, int64_t column,
                          int64_t row) {
  return Area::Cell(column, row, resolution.block_size).Clip(resolution.BandArea(band));
}
