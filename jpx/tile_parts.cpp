#include "jpx/tile_parts.h"

#include <algorithm>
#include <tuple>

#include "jpx/dequantisation.h"
#include "jpx/markers.h"
#include "jpx/progression.h"
#include "jpx/tile_plan.h"

namespace {

// Once its first tile-part header is read, the values of a tile are final. Its resolutions wait
// for its first packet.
int32_t StartTile(JpxLib_Handle& handle, int index) {
  JpxLib_Codestream& codestream = handle.codestream;
  JpxLib_Tile& tile = codestream.tiles[index];
  const std::span<const jpx::ComponentStyle> styles = codestream.StylesOf(tile);
  if (tile.style.component_transform) {
    if (const int32_t error = jpx::CheckComponentTransform(codestream.components, styles))
      return error;
  }
  if (const int32_t error = JpxLib_TileComponentsCreate(*handle.allocator, codestream, index))
    return error;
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

// One after the other, up to EOC or the end of the data. Neither of them is an SOT segment.
int32_t FindInSequence(JpxLib_Handle& handle, jpx::Array<jpx::TilePartPlace>& places) {
  JpxLib_Codestream& codestream = handle.codestream;
  ByteReader ppm(codestream.ppm);
  for (uint64_t position = codestream.first_tile_part; position != 0;) {
    jpx::TilePart part;
    const ByteReader own = ppm;
    const int32_t result = JpxLib_LocateTilePart(handle.stream, position, codestream, ppm, part);
    if (result == kJpxOutOfMemory) return result;
    if (result != kJpxOk) return kJpxOk;
    if (codestream.tiles[part.tile].in_window) {
      if (const int32_t error =
              places.Append(*handle.allocator, {part.tile, position, places.size(), own}))
        return error;
    }
    position = part.end;
  }
  return kJpxOk;
}

int32_t JpxLib_ReadTilePartsByTlm(JpxLib_Handle& handle, jpx::Array<jpx::TilePartPlace>& places) {
  const JpxLib_Codestream& codestream = handle.codestream;
  uint64_t position = codestream.first_tile_part;
  size_t number = 0;
  for (const auto& segment : codestream.tlm.segments) {
    for (const JpxLib_TlmIndex::Entry& entry : segment) {
      const size_t tile = entry.tile == JpxLib_TlmIndex::kImpliedTile ? number : entry.tile;
      if (tile >= codestream.tiles.size()) return kJpxBadMarker;
      if (codestream.tiles[tile].in_window) {
        // The SOT segment has the last word on the tile; one that cannot be read is skipped.
        jpx::TilePart part;
        ByteReader no_ppm;
        const int32_t result =
            JpxLib_LocateTilePart(handle.stream, position, codestream, no_ppm, part);
        if (result == kJpxOutOfMemory) return result;
        if (result == kJpxOk && codestream.tiles[part.tile].in_window) {
          if (const int32_t error =
                  places.Append(*handle.allocator, {part.tile, position, places.size(), {}}))
            return error;
        }
      }
      if (entry.length == 0) return kJpxOk;
      position += entry.length;
      ++number;
    }
  }
  return kJpxOk;
}

}  // namespace

int32_t JpxLib_FindTileParts(JpxLib_Handle& handle, jpx::Array<jpx::TilePartPlace>& places) {
  const JpxLib_Codestream& codestream = handle.codestream;
  int32_t result = kJpxBadMarker;
  // The packed headers of a tile-part can only be found by counting off all those before it.
  if (!codestream.tlm.segments.empty() && !codestream.has_ppm)
    result = JpxLib_ReadTilePartsByTlm(handle, places);
  if (result == kJpxOutOfMemory) return result;
  if (result != kJpxOk) {
    places.Truncate(0);
    result = FindInSequence(handle, places);
  }
  if (result != kJpxOk) return result;
  std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
    return std::tie(a.tile, a.order) < std::tie(b.tile, b.order);
  });
  return kJpxOk;
}

int32_t JpxLib_ReadTileParts(JpxLib_Handle& handle, std::span<const jpx::TilePartPlace> parts) {
  for (const jpx::TilePartPlace& place : parts) {
    ByteReader ppm = place.ppm;
    uint64_t end = 0;
    if (const int32_t error = JpxLib_ReadTilePart(handle, place.position, ppm, end)) return error;
  }
  return kJpxOk;
}
