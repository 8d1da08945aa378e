// Every order is one scheme: sort the precincts, cut the list into groups, and let the members of
// each group take turns layer by layer. The orders differ only in the sort key and in the groups.
#include "jpx/progression.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "jpx/bit_reader.h"
#include "jpx/dequantisation.h"
#include "jpx/packet.h"

namespace jpx {
namespace {

// One progression of one tile, as far as one tile-part takes it.
struct Walk {
  JpxLib_Codestream& codestream;
  JpxLib_Tile& tile;
  const TilePart& part;
  JpxLib_BitReader& reader;
  JpxLib_PocEntry bounds;
  bool finished = false;
};

// Visits the resolutions within the bounds that have packets left, by resolution and then by
// component.
template <typename Visit>
void ForEachResolution(const Walk& walk, Visit visit) {
  const JpxLib_PocEntry& bounds = walk.bounds;
  const WalkIndex& walked = walk.tile.walk.walked;
  const int end = std::min(bounds.end_resolution, walked.end());
  for (int r = std::max(bounds.first_resolution, walked.first()); r < end; ++r) {
    walked.ForEachBelow(r, bounds.first_component, bounds.end_component, bounds.end_layer,
                        [&](int c) { visit(c, r, walk.tile.components[c].At(r)); });
  }
}

// Counts the packets that the tile's precincts and layers make.
int32_t CreateWalkIndex(JpxLib_Allocator& allocator, JpxLib_Tile& tile) {
  // Below the first resolution with samples of any component, none has precincts.
  int first = INT32_MAX;
  int end = 0;
  for (const JpxLib_TileComponent& component : tile.components) {
    first = std::min(first, component.first_resolution);
    end = std::max(end, component.levels + 1);
  }
  const auto has_precincts = [&](int c, int r) {
    const JpxLib_TileComponent& component = tile.components[c];
    if (r < component.first_resolution || r > component.levels) return false;
    const size_t precincts = component.At(r).precincts.size();
    tile.walk.packets += uint64_t{precincts} * tile.style.layers;
    return precincts > 0;
  };
  tile.walk.packets = 0;
  tile.walk.read = 0;
  return tile.walk.walked.Create(allocator, static_cast<int>(tile.components.size()), first, end,
                                 has_precincts);
}

// Lists the precincts within the bounds that have packets left.
int32_t ListPrecincts(const Walk& walk) {
  Array<PrecinctRef>& order = walk.tile.walk.order;
  uint64_t count = 0;
  ForEachResolution(walk, [&](int, int, const auto& level) { count += level.precincts.size(); });
  if (const int32_t error = order.Resize(walk.reader.in.allocator(), count)) return error;
  walk.codestream.precincts_listed += count;

  const Area tile_area = walk.codestream.TileArea(walk.part.tile);
  PrecinctRef* next = order.data();
  ForEachResolution(walk, [&](int c, int r, const JpxLib_Resolution& resolution) {
    const Component& component = walk.codestream.components[c];
    const int levels_above = walk.tile.components[c].levels - r;
    const int64_t step_x = int64_t{component.step_x} << (levels_above + resolution.precinct_size.x);
    const int64_t step_y = int64_t{component.step_y} << (levels_above + resolution.precinct_size.y);
    const Area& cells = resolution.precinct_cells;
    for (uint32_t index = 0; index < resolution.precincts.size(); ++index) {
      const int64_t x = (cells.x.begin + index % cells.x.size()) * step_x;
      const int64_t y = (cells.y.begin + index / cells.x.size()) * step_y;
      *next++ = {static_cast<uint32_t>(std::max(x, tile_area.x.begin)),
                 static_cast<uint32_t>(std::max(y, tile_area.y.begin)), index,
                 static_cast<uint16_t>(c), static_cast<uint8_t>(r)};
    }
  });
  return kJpxOk;
}

bool AtEndOfData(const Walk& walk) {
  if (walk.part.packed) return walk.part.packed_headers.AtEnd();
  if (walk.part.end != 0) return walk.reader.in.position() >= walk.part.end;
  return IsMarkerNext(walk.reader.in, kEOC);
}

int LayersRead(const JpxLib_Tile& tile, const PrecinctRef& at) {
  return tile.components[at.component].At(at.resolution).precincts[at.index].layers_read;
}

// Makes the precincts that follow the current group the current one.
template <typename SameGroup>
void StartNextGroup(JpxLib_Tile& tile, SameGroup same_group) {
  PacketWalk& state = tile.walk;
  state.next = state.group_begin = state.group_end;
  const PrecinctRef& first = state.order[state.group_begin];
  state.layer = LayersRead(tile, first);
  while (++state.group_end < state.order.size() && same_group(first, state.order[state.group_end]))
    state.layer = std::min(state.layer, LayersRead(tile, state.order[state.group_end]));
}

template <typename SortKey, typename SameGroup>
int32_t WalkInOrder(Walk& walk, SortKey key, SameGroup same_group) {
  PacketWalk& state = walk.tile.walk;
  if (!state.started) {
    if (const int32_t error = ListPrecincts(walk)) return error;
    // The keys are distinct, so a list already in order is the sorted one. Tiny tiles, with one
    // precinct a component, list in component order and often need no sort.
    const auto before = [key](const PrecinctRef& a, const PrecinctRef& b) {
      return key(a) < key(b);
    };
    if (!std::is_sorted(state.order.begin(), state.order.end(), before))
      std::sort(state.order.begin(), state.order.end(), before);
    state.started = true;
    state.group_end = 0;
    state.layer = walk.bounds.end_layer;
  }

  const std::span<const ComponentStyle> styles = walk.codestream.StylesOf(walk.tile);
  while (true) {
    for (; state.layer < walk.bounds.end_layer; ++state.layer, state.next = state.group_begin) {
      for (; state.next < state.group_end; ++state.next) {
        const PrecinctRef& at = state.order[state.next];
        if (LayersRead(walk.tile, at) > state.layer) continue;
        if (AtEndOfData(walk)) return kJpxOk;
        if (const int32_t error =
                JpxLib_ReadPacket(walk.reader, walk.tile, at, styles[at.component]))
          return error;
        ++walk.codestream.packets_read;
        ++state.read;
      }
    }
    if (state.group_end == state.order.size()) break;
    StartNextGroup(walk.tile, same_group);
  }
  // Visited leaves only rise, so the walk may change them as it goes.
  ForEachResolution(walk, [&](int c, int r, const auto&) {
    walk.tile.walk.walked.SetWalked(r, c, walk.bounds.end_layer);
  });
  walk.finished = true;
  return kJpxOk;
}

constexpr auto kByResolution = [](const PrecinctRef& p) {
  return std::tie(p.resolution, p.component, p.index);
};
constexpr auto kEachAlone = [](const PrecinctRef&, const PrecinctRef&) { return false; };

int32_t JpxLib_WalkLRCP(Walk& walk) {
  return WalkInOrder(walk, kByResolution, [](const auto&, const auto&) { return true; });
}

int32_t JpxLib_WalkRLCP(Walk& walk) {
  return WalkInOrder(walk, kByResolution,
                     [](const auto& a, const auto& b) { return a.resolution == b.resolution; });
}

int32_t JpxLib_WalkRPCL(Walk& walk) {
  const auto key = [](const auto& p) { return std::tie(p.resolution, p.y, p.x, p.component); };
  return WalkInOrder(walk, key, kEachAlone);
}

int32_t JpxLib_WalkPCRL(Walk& walk) {
  const auto key = [](const auto& p) { return std::tie(p.y, p.x, p.component, p.resolution); };
  return WalkInOrder(walk, key, kEachAlone);
}

int32_t JpxLib_WalkCPRL(Walk& walk) {
  const auto key = [](const auto& p) { return std::tie(p.component, p.y, p.x, p.resolution); };
  return WalkInOrder(walk, key, kEachAlone);
}

int32_t Run(Walk& walk) {
  switch (walk.bounds.order) {
    case Progression::kLRCP: return JpxLib_WalkLRCP(walk);
    case Progression::kRLCP: return JpxLib_WalkRLCP(walk);
    case Progression::kRPCL: return JpxLib_WalkRPCL(walk);
    case Progression::kPCRL: return JpxLib_WalkPCRL(walk);
    case Progression::kCPRL: return JpxLib_WalkCPRL(walk);
  }
  return kJpxInconsistent;
}

// The one progression of a tile without changes. Where the resolutions come one after the other,
// those that a down-scale drops are left unread.
JpxLib_PocEntry WholeTileProgression(const JpxLib_Tile& tile) {
  JpxLib_PocEntry bounds = {.order = tile.style.order};
  if (bounds.order == Progression::kRLCP || bounds.order == Progression::kRPCL ||
      (bounds.order == Progression::kLRCP && tile.style.layers == 1)) {
    bounds.end_resolution = 0;
    for (const JpxLib_TileComponent& component : tile.components)
      bounds.end_resolution = std::max(bounds.end_resolution, component.decoded_levels + 1);
  }
  return bounds;
}

JpxLib_PocEntry CurrentProgression(const JpxLib_Codestream& codestream, const JpxLib_Tile& tile) {
  const size_t own = tile.changes.size();
  const size_t index = tile.walk.change;
  JpxLib_PocEntry bounds = index < own                  ? tile.changes[index]
                           : codestream.changes.empty() ? WholeTileProgression(tile)
                                                        : codestream.changes[index - own];
  bounds.end_component = std::min(bounds.end_component, static_cast<int>(tile.components.size()));
  bounds.end_layer = std::min<int>(bounds.end_layer, tile.style.layers);
  return bounds;
}

// A change walked through in a tile without reading a packet costs little, but the main header's
// changes hold in every tile, and tiles times changes grows with the square of the data. A
// codestream that means its changes reads a packet with each of them in some tile, and its tiles
// differ only where their own headers say so: for most changes to find nothing in most tiles, the
// changes would have to serve only a few tiles each, which no encoder has reason to write. The
// budget allows a number of empty walks for each byte of the codestream and each sample decoded;
// past it the rest of a tile's changes are not walked.
bool AffordsEmptyChange(const JpxLib_Stream& stream, JpxLib_Codestream& codestream) {
  constexpr uint64_t kEmptyChangesPerUnit = 16;
  ++codestream.empty_changes;
  return codestream.empty_changes <=
         kEmptyChangesPerUnit * (stream.known_size + codestream.samples_walked);
}

}  // namespace

int32_t WalkPackets(JpxLib_Stream& stream, JpxLib_Codestream& codestream, TilePart& part) {
  JpxLib_Tile& tile = codestream.tiles[part.tile];
  if (tile.walk.broken) return kJpxOk;
  JpxLib_BitReader reader = {{stream, part.body}, part.packed ? &part.packed_headers : nullptr};
  if (!tile.has_resolutions) {
    // A tile whose tile-parts hold no packets decodes as zeros without them.
    if (AtEndOfData(Walk{codestream, tile, part, reader, {}})) return kJpxOk;
    if (const int32_t error = JpxLib_TileBuild(*stream.allocator, codestream, part.tile))
      return error;
    JpxLib_SetupBandSteps(tile, codestream.StylesOf(tile));
  }
  if (!tile.walk.walked.created()) {
    if (const int32_t error = CreateWalkIndex(*stream.allocator, tile)) return error;
    for (const JpxLib_TileComponent& component : tile.components)
      codestream.samples_walked += component.decoded_area.size();
  }
  const size_t changes = tile.changes.size() + codestream.changes.size();
  while (true) {
    Walk walk = {codestream, tile, part, reader, CurrentProgression(codestream, tile)};
    const uint64_t read_before = tile.walk.read;
    if (const int32_t error = Run(walk)) {
      tile.walk.broken = true;
      const bool tolerated = walk.bounds.order <= Progression::kRLCP && error != kJpxOutOfMemory;
      return tolerated ? kJpxOk : error;
    }
    // With every packet read, no later change can find one.
    if (!walk.finished || tile.walk.change + 1 >= changes || tile.walk.read == tile.walk.packets)
      return kJpxOk;
    if (tile.walk.read == read_before && !AffordsEmptyChange(stream, codestream)) return kJpxOk;
    ++tile.walk.change;
    tile.walk.started = false;
  }
}

}  // namespace jpx
