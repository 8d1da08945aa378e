/*
 * Encodes planes of samples into a whole codestream as a spec describes it. Every tile goes
 * through level shift, component transform, wavelet, quantisation and block coding, which yields
 * packets tagged with their place in the progression. These are sorted, split into tile-parts and
 * written out. The exponents used to quantise and the ones written in the headers come from the
 * same function, so that both agree. Writing the tile-parts also collects the data of the PPM and
 * TLM segments, which stand before them in the file.
 */
#include "tests/support/jpx/encoder.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

#include "jpx/markers.h"
#include "tests/support/jpx/precinct_encoder.h"

namespace jpx_test {
namespace {

using jpx::Area;
using jpx::Orientation;
using jpx::Progression;
using jpx::Range;
using Reals = Grid<double>;

// The 11-bit mantissa of the irreversible step sizes, which makes a step 1 + 300 / 2048 times a
// power of two.
constexpr int kMantissa = 300;
// So small that headers, and even the fields in front of them, straddle segments.
constexpr size_t kPackedSegmentSize = 13;

// T.800 F.4.8, in place, on the samples `at(i)` for i in `range`.
template <typename At>
void Analyse(Range range, bool reversible, At at) {
  // A lone sample has no neighbours to lift with. At an odd position it counts as high-pass and is
  // doubled.
  if (range.size() == 1 && range.begin % 2) at(range.begin) *= 2;
  if (range.size() <= 1) return;
  // Updates the samples of one parity in place from the sum of their two neighbours, which have
  // the other parity and stay as they are. At an edge the inner neighbour counts twice, as in a
  // symmetric extension; this needs at least two samples.
  const auto lift = [&](int parity, auto update) {
    for (int64_t i = range.begin + (range.begin + parity) % 2; i < range.end; i += 2)
      update(at(i), at(i > range.begin ? i - 1 : i + 1) + at(i + 1 < range.end ? i + 1 : i - 1));
  };
  if (reversible) {
    // The odd samples come first, since the even ones are updated from the results. From position
    // 0, the samples 10, 13, 12, 11 become 11, 2, 12, -1.
    lift(1, [](double& x, double sum) { x -= std::floor(sum / 2); });
    lift(0, [](double& x, double sum) { x += std::floor((sum + 2) / 4); });
    return;
  }
  int parity = 0;
  for (const double factor : {-1.586134342, -0.052980118, 0.882911075, 0.443506852})
    lift(parity ^= 1, [factor](double& x, double sum) { x += factor * sum; });
  lift(1, [](double& x, double) { x *= 1.230174105; });
  lift(0, [](double& x, double) { x /= 1.230174105; });
}

// By orientation.
std::vector<Reals> Decompose(Reals samples, bool reversible) {
  const Area area = samples.area;
  // Columns before rows: the reversible filter rounds, so the other order could give other
  // coefficients.
  for (int64_t x = area.x.begin; x < area.x.end; ++x)
    Analyse(area.y, reversible, [&](int64_t y) -> double& { return samples(x, y); });
  for (int64_t y = area.y.begin; y < area.y.end; ++y)
    Analyse(area.x, reversible, [&](int64_t x) -> double& { return samples(x, y); });
  std::vector<Reals> bands;
  for (int b = 0; b < 4; ++b) {
    bands.push_back(Reals::Of(area.Band(static_cast<Orientation>(b)), [&](int64_t x, int64_t y) {
      // The low bit of the band number picks odd columns, the next bit odd rows. Band 1 is thus
      // high-pass horizontally and band 2 vertically.
      return samples(2 * x + b % 2, 2 * y + b / 2);
    }));
  }
  return bands;
}

// Works on the first three planes, which must have the same size. The tuple is complete before it
// is assigned, so the formulas see the old values. Reversibly, 100, 50, 20 becomes 55, -30, 50.
void TransformComponents(std::vector<Reals>& planes, bool reversible) {
  for (size_t i = 0; i < planes[0].values.size(); ++i) {
    double &r = planes[0].values[i], &g = planes[1].values[i], &b = planes[2].values[i];
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    std::tie(r, g, b) = reversible ? std::tuple(std::floor((r + 2 * g + b) / 4), b - g, r - g)
                                   : std::tuple(y, (b - y) / 1.772, (r - y) / 1.402);
  }
}

// Extra bits of a band's range: 0, 1, 1 and 2 for bands 0 to 3.
int GainBits(int band) { return band % 2 + band / 2; }

// Serves for one codestream, as the PPM and TLM data pile up in it. The spec is held by reference
// and must outlive it.
class Encoder {
 public:
  explicit Encoder(const Spec& spec)
      : spec_(spec), coding_(spec.tile_coding.value_or(spec.coding)) {}

  Bytes Encode(const Planes& planes) {
    const Area cell = spec_.first_tile.value_or(spec_.image);
    std::vector<std::vector<Packet>> tiles;
    // The first tile sets the grid and may reach beyond the image, so each tile is clipped to it.
    for (Range y = cell.y; y.begin < spec_.image.y.end; y = y.Move(y.size())) {
      for (Range x = cell.x; x.begin < spec_.image.x.end; x = x.Move(x.size()))
        tiles.push_back(EncodeTile(Area{x, y}.Clip(spec_.image), planes));
    }
    // The tile-parts must be built before the join below, because building them fills tlm_ and
    // ppm_. They are interleaved: part 0 of the tiles, then part 1.
    Bytes tile_parts;
    for (int part = 0; part < spec_.tile_parts; ++part) {
      for (size_t tile = 0; tile < tiles.size(); ++tile)
        Append(tile_parts, TilePart(tile, part, tiles[tile]));
    }
    // The main header states the spec's general coding, even if the tiles use another. It takes
    // the progression changes that are left over from the first tile-parts.
    return Join({U16(jpx::kSOC), Siz(cell), Parameters(spec_.coding),
                 Poc(spec_.changes_in_tile, spec_.changes.size()), tlm_,
                 PackedSegments(jpx::kPPM, ppm_), tile_parts, U16(jpx::kEOC)});
  }

 private:
  // A packet's place in each of the orders, and the packet.
  struct Entry {
    // y and x are on the reference grid, so that precincts of different components and resolutions
    // compare.
    int64_t layer, resolution, component, y, x;
    Packet packet;
    bool written = false;

    auto Key(Progression order) const {
      switch (order) {
        case Progression::kLRCP: return std::tie(layer, resolution, component, y, x);
        case Progression::kRLCP: return std::tie(resolution, layer, component, y, x);
        case Progression::kRPCL: return std::tie(resolution, y, x, component, layer);
        case Progression::kPCRL: return std::tie(y, x, component, resolution, layer);
        default: return std::tie(component, y, x, resolution, layer);
      }
    }
  };

  int Exponent(const Coding& coding, const ComponentSpec& component, int resolution,
               int band) const {
    // Derived steps signal one exponent, and each further decomposition level adds 1 to it.
    // Resolutions 0 and 1 belong to the same level: at depth 8 both have 13, and resolution 2 has
    // 12.
    if (spec_.derived_steps) return component.depth + 5 - std::max(0, resolution - 1);
    return component.depth + GainBits(band) + (coding.reversible ? 1 : 2);
  }

  Plane Quantise(const Reals& values, const ComponentSpec& component, int exponent,
                 int band) const {
    // Without derived steps the irreversible exponent exceeds the band's range by 2, so the step
    // is 1.146 / 4, or about 0.29.
    const double step =
        coding_.reversible
            ? 1
            : std::ldexp(1 + kMantissa / 2048.0, component.depth + GainBits(band) - exponent);
    return Plane::Of(values.area, [&](int64_t x, int64_t y) {
      // The cast rounds towards zero, which gives the quantiser its dead zone. The region of
      // interest is a checkerboard: coefficients with an odd x + y are shifted up, the others
      // stay.
      return static_cast<int64_t>(values(x, y) / step) << ((x + y) % 2 ? component.roi_shift : 0);
    });
  }

  CodedBand EncodeBand(const Plane& part, int band, int magnitude_bits, jpx::Exponents size) const {
    // Code-blocks lie on a grid anchored at the band's origin, not at the precinct's corner, so
    // those at the edge may be cropped. Their numbers in the result start from 0.
    const Area cells = part.area.empty() ? Area{} : part.area.Cells(size);
    const Area from_zero = {{0, cells.x.size()}, {0, cells.y.size()}};
    return {magnitude_bits, Grid<CodedBlock>::Of(from_zero, [&](int64_t x, int64_t y) {
              return EncodeBlock(part.Crop(Area::Cell(cells.x.begin + x, cells.y.begin + y, size)),
                                 static_cast<Orientation>(band), coding_.block_style);
            })};
  }

  // Goes from the full resolution down. At each step the low band carries on to the next round and
  // the three others are coded; at resolution 0 the remaining low band is coded itself.
  void EncodeComponent(const Area& tile, int c, Reals low, std::vector<Entry>& entries) const {
    const ComponentSpec& component = spec_.components[c];
    const int levels = component.levels.value_or(coding_.levels);
    const jpx::Exponents size = coding_.precinct_size.value_or(jpx::Exponents{15, 15});
    for (int r = levels; r >= 0; --r) {
      const Area cells = low.area.Cells(size);
      const std::vector<Reals> bands =
          r > 0 ? Decompose(low, coding_.reversible) : std::vector{low};
      // A band has half the resolution's samples each way, so its precincts are half as wide and
      // high. Above resolution 0, precinct exponents must therefore be at least 1.
      const jpx::Exponents band_size = {size.x - (r > 0), size.y - (r > 0)};
      for (int64_t y = cells.y.begin; y < cells.y.end; ++y) {
        for (int64_t x = cells.x.begin; x < cells.x.end; ++x) {
          std::vector<CodedBand> coded;
          for (int b = r > 0; b < std::ssize(bands); ++b) {
            const int exponent = Exponent(coding_, component, r, b);
            coded.push_back(EncodeBand(
                Quantise(bands[b].Crop(Area::Cell(x, y, band_size)), component, exponent, b), b,
                component.guard_bits + exponent - 1 + component.roi_shift, coding_.block_size));
          }
          int layer = 0;
          for (Packet& packet : EncodePrecinct(coded, coding_.layers)) {
            entries.push_back(
                {layer++, r, c,
                 std::max(tile.y.begin, y * component.step_y << (size.y + levels - r)),
                 std::max(tile.x.begin, x * component.step_x << (size.x + levels - r)),
                 std::move(packet)});
          }
        }
      }
      low = bands[0];
    }
  }

  std::vector<Packet> EncodeTile(const Area& tile, const Planes& planes) const {
    std::vector<Reals> samples;
    for (const ComponentSpec& component : spec_.components) {
      const Plane& plane = planes[samples.size()];
      // Unsigned samples are centred on zero, by 128 at a depth of 8.
      const int64_t shift = component.is_signed ? 0 : int64_t{1} << (component.depth - 1);
      samples.push_back(
          Reals::Of({tile.x.Subsample(component.step_x), tile.y.Subsample(component.step_y)},
                    [&](int64_t x, int64_t y) { return plane(x, y) - shift; }));
    }
    if (coding_.component_transform) TransformComponents(samples, coding_.reversible);
    std::vector<Entry> entries;
    for (int c = 0; c < std::ssize(samples); ++c) EncodeComponent(tile, c, samples[c], entries);

    std::vector<Packet> packets;
    const std::vector<JpxLib_PocEntry> whole = {{.order = coding_.order}};
    // Each change sorts the packets anew and takes those within its bounds that no earlier change
    // took. The exchange must stay last in the condition, or packets out of bounds would be marked
    // as written and be lost to later changes.
    for (const JpxLib_PocEntry& change : spec_.changes.empty() ? whole : spec_.changes) {
      std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return a.Key(change.order) < b.Key(change.order);
      });
      for (Entry& entry : entries) {
        if (entry.layer < change.end_layer &&
            Range{change.first_resolution, change.end_resolution}.Contains(entry.resolution) &&
            Range{change.first_component, change.end_component}.Contains(entry.component) &&
            !std::exchange(entry.written, true)) {
          packets.push_back(entry.packet);
        }
      }
    }
    return packets;
  }

  Bytes Siz(const Area& cell) const {
    const Area& image = spec_.image;
    Bytes body = Join({U16(0), U32(image.x.end, image.y.end, image.x.begin, image.y.begin),
                       U32(cell.x.size(), cell.y.size(), cell.x.begin, cell.y.begin),
                       U16(spec_.components.size())});
    for (const ComponentSpec& c : spec_.components)
      Append(body, U8(c.is_signed << 7 | (c.depth - 1), c.step_x, c.step_y));
    return Segment(jpx::kSIZ, body);
  }

  static Bytes CodingStyle(const Coding& coding, int levels) {
    const auto& precinct = coding.precinct_size;
    return Join({U8(levels, coding.block_size.x - 2, coding.block_size.y - 2, coding.block_style,
                    coding.reversible),
                 precinct ? Bytes(levels + 1, static_cast<uint8_t>(precinct->y << 4 | precinct->x))
                          : Bytes()});
  }

  Bytes Quantization(const Coding& coding, const ComponentSpec& component) const {
    const int style = coding.reversible ? 0 : spec_.derived_steps ? 1 : 2;
    Bytes body = U8(component.guard_bits << 5 | style);
    for (int i = 0; i <= (style == 1 ? 0 : 3 * component.levels.value_or(coding.levels)); ++i) {
      // Number 0 is the low band; 1 to 3 are bands 1 to 3 of resolution 1, 4 to 6 those of
      // resolution 2.
      const int exponent = Exponent(coding, component, (i + 2) / 3, i == 0 ? 0 : (i - 1) % 3 + 1);
      Append(body, coding.reversible ? U8(exponent << 3) : U16(exponent << 11 | kMantissa));
    }
    return body;
  }

  // Component 0 supplies the QCD defaults. A component gets a QCC if its bytes differ, be it
  // through guard bits, depth or number of levels, and a COC if it has its own levels. The tiles
  // reuse this for their own coding.
  Bytes Parameters(const Coding& coding) const {
    const int precincts = coding.precinct_size.has_value();
    const Bytes common = Quantization(coding, spec_.components[0]);
    Bytes bytes =
        Join({Segment(jpx::kCOD, Join({U8(precincts | coding.packet_markers * 6, coding.order),
                                       U16(coding.layers), U8(coding.component_transform),
                                       CodingStyle(coding, coding.levels)})),
              Segment(jpx::kQCD, common)});
    for (size_t c = 0; c < spec_.components.size(); ++c) {
      const ComponentSpec& component = spec_.components[c];
      if (component.levels)
        Append(bytes, Segment(jpx::kCOC, Join({Index(c), U8(precincts),
                                               CodingStyle(coding, *component.levels)})));
      if (const Bytes own = Quantization(coding, component); own != common)
        Append(bytes, Segment(jpx::kQCC, Join({Index(c), own})));
      if (component.roi_shift)
        Append(bytes, Segment(jpx::kRGN, Join({Index(c), U8(0, component.roi_shift)})));
    }
    return bytes;
  }

  // Component numbers take two bytes in a stream of more than 256 components.
  Bytes Index(size_t component) const {
    return BigEndian(spec_.components.size() > 256 ? 2 : 1, component);
  }

  Bytes Poc(size_t first, size_t end) const {
    Bytes body;
    for (const JpxLib_PocEntry& c : std::span(spec_.changes).subspan(first, end - first)) {
      Append(body, Join({U8(c.first_resolution), Index(c.first_component), U16(c.end_layer),
                         U8(c.end_resolution), Index(c.end_component), U8(c.order)}));
    }
    return body.empty() ? body : Segment(jpx::kPOC, body);
  }

  // The last segment comes first: only the sequence numbers give the order.
  static Bytes PackedSegments(uint16_t marker, const Bytes& data) {
    // The sequence number is one byte, so there are at most 256 segments, and larger data gets
    // larger ones. The last takes the remainder: 30 bytes are split into 13 and 17.
    const size_t size = std::max(kPackedSegmentSize, data.size() / 255);
    const size_t count = data.empty() ? 0 : std::clamp<size_t>(data.size() / size, 1, 256);
    Bytes segments;
    for (size_t i = count; i-- > 0;) {
      const auto end = i + 1 == count ? data.end() : data.begin() + (i + 1) * size;
      Append(segments, Segment(marker, Join({U8(i), Bytes(data.begin() + i * size, end)})));
    }
    return segments;
  }

  // Also appends to ppm_ and tlm_, so calls must come in the order of the tile-parts in the file.
  Bytes TilePart(size_t tile, int part, const std::vector<Packet>& packets) {
    Bytes packed;
    Bytes body;
    // Shares the packets out without gaps: 7 packets in 3 parts go as 2, 2 and 3.
    for (size_t i = packets.size() * part / spec_.tile_parts;
         i < packets.size() * (part + 1) / spec_.tile_parts; ++i) {
      Bytes& headers = spec_.headers == Headers::kInline ? body : packed;
      // SOP stays in the body with the packet data, while EPH follows the header wherever that
      // goes. The number runs on through the tile's parts.
      if (coding_.packet_markers) Append(body, Segment(jpx::kSOP, U16(i)));
      Append(headers, packets[i].header);
      if (coding_.packet_markers) Append(headers, U16(jpx::kEPH));
      Append(body, packets[i].body);
    }
    Bytes header;
    if (part == 0)
      header =
          Join({spec_.tile_coding ? Parameters(coding_) : Bytes(), Poc(0, spec_.changes_in_tile)});
    if (spec_.headers == Headers::kPpt) Append(header, PackedSegments(jpx::kPPT, packed));
    // PPM data has the length of each tile-part's headers in front of them, even if that is 0.
    if (spec_.headers == Headers::kPpm) Append(ppm_, Join({U32(packed.size()), packed}));
    // 12 bytes of SOT segment and 2 of SOD come on top.
    const size_t length = 14 + header.size() + body.size();
    if (const auto& size = spec_.tlm_tile_bytes)
      Append(tlm_, Segment(jpx::kTLM, Join({U8(tlm_count_++, 0x40 | *size << 4),
                                            BigEndian(*size, tile), U32(length)})));
    return Join({Segment(jpx::kSOT, Join({U16(tile), U32(length), U8(part, spec_.tile_parts)})),
                 header, U16(jpx::kSOD), body});
  }

  const Spec& spec_;
  const Coding coding_;  // the one in force in the tiles
  Bytes ppm_;
  Bytes tlm_;
  int tlm_count_ = 0;
};

}  // namespace

Planes MakePicture(const Spec& spec) {
  // Default seed, so a spec gives the same picture on each call.
  std::minstd_rand random;
  Planes planes;
  for (const ComponentSpec& component : spec.components) {
    const Area area = spec.AreaOf(planes.size());
    const int64_t range = int64_t{1} << component.depth;
    const auto phase = static_cast<double>(planes.size());
    planes.push_back(Plane::Of(area, [&](int64_t x, int64_t y) {
      x -= area.x.begin;
      y -= area.y.begin;
      const double noise = static_cast<double>(random() % 1000) / 8000;
      // The lower right quarter is flat, the rest a wave with noise. Wave and noise can leave the
      // range 0 to 1 at both ends, hence the clamp.
      const bool flat = 2 * x > area.x.size() && 2 * y > area.y.size();
      const double level = flat ? 0.3 : 0.44 + 0.5 * std::sin(0.11 * x + 0.07 * y + phase) + noise;
      return std::clamp<int64_t>(static_cast<int64_t>(level * range), 0, range - 1) -
             (component.is_signed ? range / 2 : 0);
    }));
  }
  return planes;
}

Bytes Encode(const Spec& spec, const Planes& planes) { return Encoder(spec).Encode(planes); }

// Repeats the reversible wavelet step, whose low band stays whole-numbered, so converting back
// loses nothing. With 0 levels the plane comes back unchanged.
Plane LowBand(const Plane& plane, int levels) {
  Reals low = Reals::Of(plane.area, plane);
  while (levels-- > 0) low = Decompose(low, true)[0];
  return Plane::Of(low.area, low);
}

}  // namespace jpx_test
