/*
 * Turns the marker segments of the main header and of the tile-part headers into codestream state.
 * WalkSegments drives both: it hands each segment to a lambda, which takes the index and
 * packed-header segments itself and passes the rest to ReadParameterSegment, with a tile for a
 * tile-part and null for the main header. The main header has to be read first, since SIZ makes
 * the tile array against which a SOT is checked. PPM data is shared by the tile-parts and consumed
 * in step with them.
 */
#include "jpx/markers.h"

#include <algorithm>
#include <initializer_list>

#include "jpx/parameter_segments.h"

namespace jpx {
namespace {

constexpr int kMaxDepth = 32;
constexpr int64_t kMaxTiles = 65535;

bool IsOneOf(uint16_t marker, std::initializer_list<Marker> markers) {
  return std::find(markers.begin(), markers.end(), marker) != markers.end();
}

// Calls `read(marker, length)` for each segment up to the marker `last`, and leaves `in` behind
// that.
template <typename Read>
void WalkSegments(FieldReader& in, Marker last, std::initializer_list<Marker> forbidden,
                  Read read) {
  // Markers in this range have no length field; reading one would take the next marker for a
  // length.
  constexpr uint16_t kFirstBareMarker = 0xFF30;
  constexpr uint16_t kLastBareMarker = 0xFF3F;
  while (true) {
    const uint16_t marker = in.U16();
    if (marker == last || !in.Require(!IsOneOf(marker, forbidden), kJpxBadMarker)) return;
    if (marker >= kFirstBareMarker && marker <= kLastBareMarker) continue;
    const uint64_t start = in.position();
    const int length = in.U16();
    if (in.error()) return;
    read(marker, length);
    // The length counts its own two bytes, so the jump starts at the length field. It makes the
    // next marker independent of how much `read` consumed, which is also how segments that nobody
    // handles are passed over.
    in.Seek(start + length);
  }
}

void ReadParameterSegment(uint16_t marker, const Segment& segment) {
  // The packets already read depend on the coding style, so a built tile keeps its own.
  const bool style_is_fixed = segment.tile && segment.tile->built();
  if (style_is_fixed && IsOneOf(marker, {kCOD, kCOC})) return;
  switch (marker) {
    case kCOD: return JpxLib_ReadCOD(segment);
    case kCOC: return JpxLib_ReadCOC(segment);
    case kQCD: return JpxLib_ReadQCD(segment);
    case kQCC: return JpxLib_ReadQCC(segment);
    case kRGN: return JpxLib_ReadRGN(segment);
    case kPOC: return JpxLib_ReadPOC(segment);
    case kCOM: return JpxLib_ReadCOM(segment);
    default: return;
  }
}

void JpxLib_TilesCreate(FieldReader& in, JpxLib_Codestream& codestream) {
  const Area& image = codestream.image;
  const Area& cell = codestream.first_tile;
  // The first tile has to hold the image's origin. This also rules out a tile size of 0 before the
  // divisions below, as an empty range contains nothing.
  const bool meet = cell.x.Contains(image.x.begin) && cell.y.Contains(image.y.begin);
  if (!in.Require(meet && !image.empty(), kJpxBadImageGeometry)) return;
  // The grid is counted from the tile origin, not from the image's: with tiles of 256 starting at
  // 50 and an image ending at 1000, ceil(950 / 256) gives 4 across.
  const int64_t across = CeilDiv(image.x.end - cell.x.begin, cell.x.size());
  const int64_t down = CeilDiv(image.y.end - cell.y.begin, cell.y.size());
  // Saturation keeps two huge counts from wrapping round to a product under the limit; behind this
  // check the plain product fits.
  if (!in.Require(SaturatingMultiply(across, down) <= kMaxTiles, kJpxBadTileIndex)) return;
  codestream.tiles_across = static_cast<int>(across);
  in.Check(codestream.tiles.Resize(in.allocator(), across * down));
}

void JpxLib_ReadSIZ(FieldReader& in, int max_components, JpxLib_Codestream& codestream) {
  constexpr int kFixedLength = 38;
  const int length = in.U16();
  in.Require(length >= kFixedLength + 3, kJpxBadMarker);
  in.U16();  // Rsiz: the capabilities
  Area& image = codestream.image;
  Area tile;
  for (int64_t* field :
       {&image.x.end, &image.y.end, &image.x.begin, &image.y.begin, &tile.x.end, &tile.y.end}) {
    *field = in.U32();
  }
  // The elements of a braced list are evaluated from left to right, which keeps these two reads,
  // and those of step_x and step_y below, in the order of the fields.
  codestream.first_tile = {tile.x.Move(in.U32()), tile.y.Move(in.U32())};

  const int count = in.U16();
  in.Require(count > 0 && count <= std::min(max_components, kMaxComponents), kJpxBadComponentCount);
  // One component needs a length of 41, three need 47.
  if (!in.Require(length == kFixedLength + 3 * count, kJpxBadMarker)) return;
  in.Check(codestream.components.Resize(in.allocator(), count));
  for (Component& component : codestream.components) {
    const uint8_t precision = in.U8();
    // The low seven bits hold the depth less one and the top bit the sign: 0x07 is 8 bits
    // unsigned, 0x8B is 12 bits signed.
    component = {.depth = static_cast<uint8_t>((precision & 0x7F) + 1),
                 .is_signed = (precision & 0x80) != 0,
                 .step_x = in.U8(),
                 .step_y = in.U8()};
    in.Require(component.depth <= kMaxDepth, kJpxUnsupportedFeature);
    in.Require(component.step_x > 0 && component.step_y > 0, kJpxBadImageGeometry);
  }
  if (in.error()) return;
  in.Check(codestream.styles.Resize(in.allocator(), count));
  JpxLib_TilesCreate(in, codestream);
}

void JpxLib_ReadTLM(FieldReader& in, int length, JpxLib_TlmIndex& index) {
  in.Require(length > 5, kJpxBadMarker);
  const uint8_t slot = in.U8();
  // A slot that already has entries means a repeated sequence number.
  in.Require(slot >= index.segments.size() || index.segments[slot].empty(), kJpxBadMarker);
  const uint8_t sizes = in.U8();
  const int tile_size = sizes >> 4 & 3;
  const int length_size = sizes & 0x40 ? 4 : 2;
  // Length, sequence number and sizes byte take the first four bytes. With sizes of 0x50 an entry
  // has 1 + 4 bytes, so a length of 24 gives 4 entries. The divisor is at least 2 even before
  // tile_size is checked.
  const int count = (length - 4) / (tile_size + length_size);
  if (!in.Require(tile_size <= 2, kJpxBadMarker) || count == 0) return;
  if (!in.Check(index.segments.GrowTo(in.allocator(), slot + 1))) return;
  in.Check(index.segments[slot].Resize(in.allocator(), count));
  for (JpxLib_TlmIndex::Entry& entry : index.segments[slot]) {
    if (tile_size > 0) entry.tile = static_cast<int32_t>(in.UInt(tile_size));
    entry.length = in.UInt(length_size);
  }
}

// Notes where a PPM or PPT segment's data lies, under its sequence number.
void NotePackedSegment(FieldReader& in, int length, Array<Extent>& slots) {
  const uint8_t slot = in.U8();
  if (in.error() || !in.Check(slots.GrowTo(in.allocator(), slot + 1))) return;
  // The length field and the sequence number are the three bytes taken off; both callers check the
  // length first, so the difference stays positive.
  slots[slot] = {in.position(), static_cast<uint32_t>(length - 3)};
}

void JpxLib_ReadPPM(FieldReader& in, int length, Array<Extent>& slots) {
  if (in.Require(length >= 7, kJpxBadMarker)) NotePackedSegment(in, length, slots);
}

void JpxLib_ReadPPT(FieldReader& in, int length, Array<Extent>& slots) {
  if (in.Require(length >= 4, kJpxBadMarker)) NotePackedSegment(in, length, slots);
}

// Slots are indexed by sequence number, so the bytes are joined in that order and not in the order
// of the header. A failure leaves what was appended before it.
int32_t JoinSegments(JpxLib_Stream& stream, const Array<Extent>& slots, Array<uint8_t>& bytes) {
  for (const Extent& slot : slots) {
    if (const int32_t error = AppendFromStream(stream, slot.position, slot.length, bytes))
      return error;
  }
  return kJpxOk;
}

int32_t JpxLib_ReadSOT(FieldReader& in, size_t tile_count, TilePart& part) {
  const uint64_t start = in.position();
  in.Require(in.U16() == kSOT && in.U16() == 10, kJpxBadMarker);
  const uint16_t tile = in.U16();
  const uint32_t length = in.U32();
  in.U16();  // TPsot and TNsot: tile-parts are taken as they come
  // The callers index the tiles with part.tile on the strength of this bound.
  if (!in.Require(tile < tile_count, kJpxBadMarker))
    return in.error() == kJpxOutOfMemory ? kJpxOutOfMemory : kJpxBadMarker;
  part.tile = tile;
  // The length counts from the first byte of the SOT marker: a marker at 1000 with a length of 500
  // gives an end of 1500.
  part.end = length > 0 ? start + length : 0;
  return kJpxOk;
}

// Nppm, then that many bytes of packet headers; of a short series, what there is.
ByteReader TakePpmHeaders(ByteReader& ppm) {
  const size_t size = ppm.U32BE().value_or(0);
  // The clamp keeps the request within what is left, so the result can be dereferenced unchecked:
  // a count of 100 with 60 bytes left takes 60.
  return *ppm.SubReader(std::min(size, ppm.remaining()));
}

}  // namespace

// The first check that fails decides the error. Only the number of components is tested, so
// `styles` must be at least as long as the three elements compared.
int32_t CheckComponentTransform(std::span<const Component> components,
                                std::span<const ComponentStyle> styles) {
  if (components.size() < kTransformedComponents) return kJpxBadComponentCount;
  const auto agree = [](const auto& items, auto value) {
    return value(items[0]) == value(items[1]) && value(items[0]) == value(items[2]);
  };
  if (!agree(components, [](const Component& c) { return std::pair(c.depth, c.is_signed); }))
    return kJpxUnequalDepths;
  if (!agree(components, [](const Component& c) { return std::pair(c.step_x, c.step_y); }))
    return kJpxUnequalSubsampling;
  if (!agree(styles, [](const ComponentStyle& style) { return style.coding.reversible; }))
    return kJpxBadMarker;
  return kJpxOk;
}

}  // namespace jpx

int32_t JpxLib_ReadMainHeader(JpxLib_Stream& stream, uint64_t position, int max_components,
                              JpxLib_Codestream& codestream, JpxLib_MarkerList& comments) {
  using enum jpx::Marker;
  jpx::FieldReader in(stream, position);
  in.Require(in.U16() == kSOC && in.U16() == kSIZ, kJpxBadMarker);
  jpx::JpxLib_ReadSIZ(in, max_components, codestream);

  jpx::Array<jpx::Extent> ppm_slots;
  bool has_qcd = false;
  const auto read = [&](uint16_t marker, int length) {
    has_qcd |= marker == kQCD;
    if (marker == kTLM) return jpx::JpxLib_ReadTLM(in, length, codestream.tlm);
    if (marker == kPPM) return jpx::JpxLib_ReadPPM(in, length, ppm_slots);
    if (marker == kCOM && length >= 2)
      in.Check(comments.Append(in.allocator(), {in.position(), static_cast<uint32_t>(length - 2)}));
    jpx::ReadParameterSegment(marker, {in, length, codestream, nullptr});
  };
  jpx::WalkSegments(in, kSOT, {kSOC, kSIZ, kPLT, kPPT, kSOP, kSOD, kEOC}, read);
  const bool has_cod = codestream.style.precedence != jpx::Precedence::kNone;
  if (!in.Require(has_cod && has_qcd, kJpxBadMarker)) return in.error();

  // WalkSegments has already consumed the SOT marker, and JpxLib_ReadSOT expects to read it again.
  codestream.first_tile_part = in.position() - sizeof(kSOT);
  codestream.has_ppm = !ppm_slots.empty();
  // Joined only after the walk, because a later segment may carry a lower sequence number.
  return jpx::JoinSegments(stream, ppm_slots, codestream.ppm);
}

int32_t JpxLib_ReadTilePartHeader(JpxLib_Stream& stream, uint64_t position,
                                  JpxLib_Codestream& codestream, ByteReader& ppm,
                                  jpx::TilePart& part) {
  using enum jpx::Marker;
  jpx::FieldReader in(stream, position);
  if (const int32_t error = jpx::JpxLib_ReadSOT(in, codestream.tiles.size(), part)) return error;
  // Taken now, so that the next tile-part finds its own even when this header is damaged.
  if (codestream.has_ppm) part.packed_headers = jpx::TakePpmHeaders(ppm);

  jpx::Array<jpx::Extent> ppt_slots;
  const auto read = [&](uint16_t marker, int length) {
    if (marker == kPPT) return jpx::JpxLib_ReadPPT(in, length, ppt_slots);
    jpx::ReadParameterSegment(marker, {in, length, codestream, &codestream.tiles[part.tile]});
  };
  jpx::WalkSegments(in, kSOD, {kSOC, kSIZ, kTLM, kPLM, kPPM, kSOT, kSOP, kEOC}, read);
  if (in.error()) return in.error();

  part.body = in.position();
  part.packed = codestream.has_ppm || !ppt_slots.empty();
  // PPM takes precedence: the PPT segments noted above are then left unread.
  if (codestream.has_ppm) return kJpxOk;
  // The join appends, so `part.ppt` has to arrive empty.
  if (const int32_t error = jpx::JoinSegments(stream, ppt_slots, part.ppt)) return error;
  part.packed_headers = ByteReader(part.ppt);
  return kJpxOk;
}

int32_t JpxLib_LocateTilePart(JpxLib_Stream& stream, uint64_t position,
                              const JpxLib_Codestream& codestream, ByteReader& ppm,
                              jpx::TilePart& part) {
  jpx::FieldReader in(stream, position);
  if (const int32_t error = jpx::JpxLib_ReadSOT(in, codestream.tiles.size(), part)) return error;
  // A `ppm` reader has to pass each tile-part once, in codestream order, here or in
  // JpxLib_ReadTilePartHeader; a share left out would give the following tile-parts the wrong
  // headers.
  if (codestream.has_ppm) jpx::TakePpmHeaders(ppm);
  return kJpxOk;
}
