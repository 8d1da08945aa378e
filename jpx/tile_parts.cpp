#include "jpx/tile_parts.h"

#include "jpx/dequantisation.h"
#include "jpx/markers.h"
#include "jpx/progression.h"
#include "jpx/tile_plan.h"

namespace {

// Once its first tile-part header is read, the values of a tile are final.
int32_t StartTile(JpxLib_Handle& handle, int index) {
  JpxLib_Codestream& codestream = handle.codestream;
  JpxLib_Tile& tile = codestream.tiles[index];
  const std::span<const jpx::ComponentStyle> styles = codestream.StylesOf(tile);
  if (tile.style.component_transform) {
    if (const int32_t error = jpx::CheckComponentTransform(codestream.components, styles))
      return error;
  }
  if (const int32_t error = JpxLib_TileBuild(*handle.allocator, codestream, index)) return error;
  JpxLib_SetupBandSteps(tile, styles);
  JpxLib_PlanTile(handle, tile);
  return kJpxOk;
}

// `end` becomes the position of the next tile-part, or 0 when that is not known.
int32_t JpxLib_ReadTilePart(JpxLib_Handle& handle, uint64_t position, ByteReader& ppm,
                            uint64_t& end) {
  JpxLib_Codestream& codestream = handle.codestream;
  jpx::TilePart part;
  const int32_t result = JpxLib_ReadTilePartHeader(handle.stream, position, codestream, ppm, part);
  end = part.end;
  if (result == kJpxOutOfMemory || result == kJpxUnsupportedFeature) return result;
  if (result != kJpxOk || !codestream.tiles[part.tile].in_window) return kJpxOk;
  if (!codestream.tiles[part.tile].built()) {
    if (const int32_t error = StartTile(handle, part.tile)) return error;
  }
  return jpx::WalkPackets(handle.stream, codestream, part);
}

}  // namespace

int32_t JpxLib_ReadTileParts(JpxLib_Handle& handle) {
  ByteReader ppm(handle.codestream.ppm);
  // Neither EOC nor the end of the data is an SOT segment, so both end the loop.
  for (uint64_t position = handle.codestream.first_tile_part; position != 0;) {
    if (const int32_t error = JpxLib_ReadTilePart(handle, position, ppm, position)) return error;
  }
  return kJpxOk;
}

int32_t JpxLib_ReadTilePartsByTlm(JpxLib_Handle& handle) {
  const JpxLib_Codestream& codestream = handle.codestream;
  uint64_t position = codestream.first_tile_part;
  size_t number = 0;
  for (const auto& segment : codestream.tlm.segments) {
    for (const JpxLib_TlmIndex::Entry& entry : segment) {
      const size_t tile = entry.tile == JpxLib_TlmIndex::kImpliedTile ? number : entry.tile;
      if (tile >= codestream.tiles.size()) return kJpxBadMarker;
      if (codestream.tiles[tile].in_window) {
        ByteReader no_ppm;
        uint64_t end = 0;
        if (const int32_t error = JpxLib_ReadTilePart(handle, position, no_ppm, end)) return error;
      }
      if (entry.length == 0) return kJpxOk;
      position += entry.length;
      ++number;
    }
  }
  return kJpxOk;
}
