// Decoding a rectangle: which samples of each component it means, and which tiles hold them.
#include <algorithm>

#include "jpx/handle.h"
#include "jpx/tile_decoder.h"
#include "jpx/tile_parts.h"

namespace {

using jpx::Area;
using jpx::Range;

// One axis of one component at the current scale.
struct Axis {
  Range samples;
  int64_t step;  // the subsampling
};

// The samples of `to` that lie where the samples `range` of `from`, counted from its origin, do. A
// range that reaches an edge of `from` reaches that of `to`, which may have samples further out.
Range MapRange(Range range, const Axis& from, const Axis& to) {
  range = range.Move(from.samples.begin);
  Range mapped = range.Multiply(from.step).Subsample(to.step).Clip(to.samples);
  if (range.begin == from.samples.begin) mapped.begin = to.samples.begin;
  if (range.end >= from.samples.end) mapped.end = to.samples.end;
  return range.Clip(from.samples).empty() ? Range{} : mapped;
}

// The region in the samples of each component at the current scale.
int32_t JpxLib_MapRegion(const JpxLib_Handle& handle, const JpxLib_Rect& rect,
                         jpx::Array<Area>& regions) {
  const auto& components = handle.codestream.components;
  if (const int32_t error = regions.Resize(*handle.allocator, components.size())) return error;
  const Area first = handle.ScaledArea(0);
  for (size_t c = 0; c < components.size(); ++c) {
    const Area own = handle.ScaledArea(c);
    regions[c] = {MapRange({rect.x0, rect.x1}, {first.x, components[0].step_x},
                           {own.x, components[c].step_x}),
                  MapRange({rect.y0, rect.y1}, {first.y, components[0].step_y},
                           {own.y, components[c].step_y})};
    if (regions[c].empty()) return kJpxEmptyRegion;
  }
  return kJpxOk;
}

// Widens `window` to the grid points at which the scaled samples `region` have their sources.
void Cover(Range& window, Range region, int64_t step, const JpxLib_ScaleState& scale) {
  const auto grid_point = [&](int64_t sample) { return sample / scale.up * scale.down * step; };
  window = {std::min(window.begin, grid_point(region.begin)),
            std::max(window.end, grid_point(region.end - 1) + 1)};
}

// The part of the reference grid whose tiles have samples in the regions.
Area JpxLib_SetDecodeWindow(const JpxLib_Handle& handle, std::span<const Area> regions) {
  Area window = {{INT64_MAX, 0}, {INT64_MAX, 0}};
  for (size_t c = 0; c < regions.size(); ++c) {
    const jpx::Component& component = handle.codestream.components[c];
    Cover(window.x, regions[c].x, component.step_x, handle.options.scale);
    Cover(window.y, regions[c].y, component.step_y, handle.options.scale);
  }
  return window;
}

void JpxLib_MarkTileInWindow(JpxLib_Codestream& codestream, int index, const Area& window) {
  codestream.tiles[index].in_window = !codestream.TileArea(index).Clip(window).empty();
}

// Brings every tile back to its state after the main header.
void JpxLib_PrepareRegion(JpxLib_Codestream& codestream, const Area& window) {
  for (int index = 0; std::cmp_less(index, codestream.tiles.size()); ++index) {
    codestream.tiles[index] = {};
    codestream.tiles[index].style = codestream.style;
    JpxLib_MarkTileInWindow(codestream, index, window);
  }
}

// Each tile is read, decoded and released before the next is built, so that what a tile claims
// costs no more than that tile's own structures at any time.
int32_t DecodeRegion(JpxLib_Handle& handle, const JpxLib_Rect& rect) {
  jpx::Array<Area> regions;
  if (const int32_t error = JpxLib_MapRegion(handle, rect, regions)) return error;
  // A copy, so that a callback which sets a property cannot change the sizes under a running
  // decode.
  const jpx::Options options = handle.options;
  JpxLib_Codestream& codestream = handle.codestream;
  JpxLib_PrepareRegion(codestream, JpxLib_SetDecodeWindow(handle, regions));
  jpx::Array<jpx::TilePartPlace> places;
  int32_t result = JpxLib_FindTileParts(handle, places);
  const std::span<const jpx::TilePartPlace> all(places.data(), places.size());
  size_t next = 0;
  jpx::TileMemory memory;
  for (int index = 0; std::cmp_less(index, codestream.tiles.size()); ++index) {
    const size_t first = next;
    while (next < all.size() && all[next].tile == index) ++next;
    if (result == kJpxOk) result = JpxLib_ReadTileParts(handle, all.subspan(first, next - first));
    if (result == kJpxOk) result = JpxLib_DecodeTile(handle, options, regions, index, memory);
    JpxLib_TileRelease(codestream.tiles[index]);
  }
  return result;
}

}  // namespace

int32_t JpxLib_DecompressRegion(JpxLib_Handle* handle, JpxLib_Rect* region) {
  if (const int32_t error = JpxLib_CheckHandle(handle)) return error;
  if (!region || !handle->options.output) return kJpxNullPointer;
  if (region->x0 == region->x1 && region->y0 == region->y1) {
    const Area whole = handle->ScaledArea(0);
    *region = {0, static_cast<uint32_t>(whole.x.size()), 0, static_cast<uint32_t>(whole.y.size())};
  }
  return jpx::FinishCall(*handle, DecodeRegion(*handle, *region));
}

int32_t JpxLib_Decompress(JpxLib_Handle* handle) {
  JpxLib_Rect whole;
  return JpxLib_DecompressRegion(handle, &whole);
}
