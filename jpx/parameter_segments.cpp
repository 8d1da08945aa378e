/*
 * Reads marker segments into coding styles, quantisations, region shifts and progression changes,
 * for the whole codestream or for one tile. Styles are first built in locals; StylesToChange then
 * picks the components concerned, and Override keeps whichever value ranks higher. A failure stays
 * in `segment.in` while reading goes on, so it is looked at again before the styles are stored.
 */
#include "jpx/parameter_segments.h"

#include <algorithm>
#include <span>

namespace {

using jpx::ComponentStyle;
using jpx::FieldReader;
using jpx::Precedence;
using jpx::Segment;

// T.800 Table A.13.
constexpr uint8_t kHasPrecinctSizes = 0x01;
constexpr uint8_t kMayHaveSop = 0x02;
constexpr uint8_t kHasEph = 0x04;

constexpr uint8_t kMaximalPrecincts = 0xFF;
constexpr int kOneByteComponents = 256;

Precedence DefaultPrecedence(const Segment& segment) {
  return segment.tile ? Precedence::kTileDefault : Precedence::kMainDefault;
}

Precedence ComponentPrecedence(const Segment& segment) {
  return segment.tile ? Precedence::kTileComponent : Precedence::kMainComponent;
}

// On a tie the candidate wins, so a repeated segment replaces the earlier one, while a default
// that comes after a component's own segment leaves that component alone.
template <typename Values>
void Override(Values& current, const Values& candidate) {
  if (candidate.precedence >= current.precedence) current = candidate;
}

// With up to 256 components the highest index is 255 and fits in one byte; from 257 on it takes
// two.
int ComponentIndexSize(const Segment& segment) {
  return segment.codestream.components.size() <= kOneByteComponents ? 1 : 2;
}

// Returns the index even when it is out of range, so callers look at `in.error()` before they use
// it.
uint32_t ReadComponentIndex(const Segment& segment, int32_t error_when_out_of_range) {
  const uint32_t index = segment.in.UInt(ComponentIndexSize(segment));
  segment.in.Require(index < segment.codestream.components.size(), error_when_out_of_range);
  return index;
}

// The styles that the segment changes; none once it has failed. A tile gets its own copy only now,
// which keeps an image of many tiles and many components small.
std::span<ComponentStyle> StylesToChange(const Segment& segment) {
  jpx::Array<ComponentStyle>& main = segment.codestream.styles;
  if (segment.in.error()) return {};
  if (!segment.tile) return main;
  jpx::Array<ComponentStyle>& own = segment.tile->own_styles;
  // The copy brings the main header's precedences along, so a tile's values still compete with
  // them in Override.
  if (own.empty() && segment.in.Check(own.Resize(segment.in.allocator(), main.size())))
    std::copy(main.begin(), main.end(), own.begin());
  return own;
}

// SPcod or SPcoc and the precinct sizes, which take up the last `size` bytes of the segment.
JpxLib_CodingStyle ReadCodingStyle(FieldReader& in, int size, uint8_t flags,
                                   Precedence precedence) {
  constexpr int kFixedSize = 5;
  JpxLib_CodingStyle style;
  style.precedence = precedence;
  style.levels = in.U8();
  in.Require(style.levels <= jpx::kMaxLevels, kJpxBadMarker);
  // The elements of a braced list are evaluated in order, so x is read before y. A byte of 4 means
  // exponent 6, a side of 64.
  style.block_size = {in.U8() + 2, in.U8() + 2};
  in.Require(std::max(style.block_size.x, style.block_size.y) <= jpx::kMaxCodeBlockExponent &&
                 style.block_size.x + style.block_size.y <= jpx::kMaxCodeBlockAreaExponent,
             kJpxBadMarker);
  style.block_style = in.U8();
  const uint8_t transformation = in.U8();
  in.Require(style.block_style <= jpx::kKnownBlockStyles && transformation <= 1,
             kJpxUnsupportedFeature);
  style.reversible = transformation == 1;

  // One byte for each resolution: 5 levels make 6 of them, and `size` then has to be 11.
  const int precinct_sizes = flags & kHasPrecinctSizes ? style.levels + 1 : 0;
  in.Require(size == kFixedSize + precinct_sizes, kJpxBadMarker);
  style.precinct_sizes.fill(kMaximalPrecincts);
  // The error test also keeps `r` within kMaxLevels when `levels` was refused above.
  for (int r = 0; r < precinct_sizes && !in.error(); ++r) {
    style.precinct_sizes[r] = in.U8();
    const jpx::Exponents precinct = style.PrecinctSize(r);
    // Above the lowest resolution a precinct is halved for its subbands, which exponent 0 would
    // not allow.
    in.Require(r == 0 || (precinct.x > 0 && precinct.y > 0), kJpxBadMarker);
  }
  return style;
}

// Sqcd or Sqcc and the steps; `length` is the segment's without a component index.
JpxLib_Quantization ReadQuantization(FieldReader& in, int length, Precedence precedence) {
  using Style = JpxLib_Quantization::Style;
  JpxLib_Quantization quantization;
  quantization.precedence = precedence;
  const uint8_t flags = in.U8();
  // The style is in the low 5 bits and the guard bits in the top 3: 0x42 is style 2 with 2 guard
  // bits.
  quantization.style = static_cast<Style>(flags & 0x1F);
  quantization.guard_bits = flags >> 5;
  in.Require(quantization.style <= Style::kExpounded, kJpxBadMarker);
  in.Require(quantization.style != Style::kDerived || length == 5, kJpxBadMarker);

  const bool has_mantissas = quantization.style != Style::kNone;
  // The length tells the number of bands: 19 without mantissas or 35 with them gives 5 levels and
  // 16 bands. Derived steps have length 5, so 0 levels and just the first band.
  const int levels = has_mantissas ? (length - 5) / 6 : (length - 4) / 3;
  for (int band = 0; band < std::min(3 * levels + 1, jpx::kMaxBands); ++band) {
    // A one-byte step holds only an exponent, moved here to where a two-byte step has it: 0x48
    // becomes 0x4800, exponent 9 and mantissa 0.
    const int value = has_mantissas ? in.U16() : (in.U8() & 0xF8) << 8;
    quantization.steps[band] = {static_cast<int16_t>(value >> 11),
                                static_cast<uint16_t>(value & 0x7FF)};
  }
  return quantization;
}

}  // namespace

void JpxLib_ReadCOD(const Segment& segment) {
  FieldReader& in = segment.in;
  in.Require(segment.length >= 12, kJpxBadMarker);
  const uint8_t flags = in.U8();
  // Order, layers and component transform in one read: 0x02000A01 is order 2, 10 layers, transform
  // 1.
  const uint32_t general = in.U32();
  const uint8_t transform = general & 0xFF;
  const jpx::TileStyle tile_style = {
      .precedence = DefaultPrecedence(segment),
      .order = static_cast<jpx::Progression>(general >> 24),
      .layers = static_cast<uint16_t>(general >> 8),
      .component_transform = transform == 1,
      .sop = (flags & kMayHaveSop) != 0,
      .eph = (flags & kHasEph) != 0,
  };
  in.Require(tile_style.order <= jpx::Progression::kCPRL, kJpxBadMarker);
  in.Require(transform <= 1, kJpxUnsupportedFeature);
  const JpxLib_CodingStyle coding =
      ReadCodingStyle(in, segment.length - 7, flags, tile_style.precedence);

  for (ComponentStyle& style : StylesToChange(segment)) Override(style.coding, coding);
  if (!in.error()) (segment.tile ? segment.tile->style : segment.codestream.style) = tile_style;
}

void JpxLib_ReadCOC(const Segment& segment) {
  FieldReader& in = segment.in;
  const int length = segment.length - ComponentIndexSize(segment);
  in.Require(length >= 8, kJpxBadMarker);
  const uint32_t component = ReadComponentIndex(segment, kJpxIndexOutOfRange);
  const uint8_t flags = in.U8();
  const JpxLib_CodingStyle coding =
      ReadCodingStyle(in, length - 3, flags, ComponentPrecedence(segment));
  // Comes before the error check because copying the styles may itself fail; the check then covers
  // that as well as the index.
  const std::span<ComponentStyle> styles = StylesToChange(segment);
  if (!in.error()) Override(styles[component].coding, coding);
}

void JpxLib_ReadQCD(const Segment& segment) {
  segment.in.Require(segment.length >= 4, kJpxBadMarker);
  const JpxLib_Quantization quantization =
      ReadQuantization(segment.in, segment.length, DefaultPrecedence(segment));
  for (ComponentStyle& style : StylesToChange(segment)) Override(style.quantization, quantization);
}

void JpxLib_ReadQCC(const Segment& segment) {
  segment.in.Require(segment.length >= 5, kJpxBadMarker);
  const uint32_t component = ReadComponentIndex(segment, kJpxBadMarker);
  const JpxLib_Quantization quantization = ReadQuantization(
      segment.in, segment.length - ComponentIndexSize(segment), ComponentPrecedence(segment));
  const std::span<ComponentStyle> styles = StylesToChange(segment);
  if (!segment.in.error()) Override(styles[component].quantization, quantization);
}

void JpxLib_ReadRGN(const Segment& segment) {
  FieldReader& in = segment.in;
  if (!in.Require(segment.length == 5 || segment.length == 6, kJpxBadMarker)) return;
  // The index size follows from the length here, not from the number of components.
  const uint32_t component = in.UInt(segment.length - 4);
  const bool implicit = in.U8() == 0;
  in.Require(implicit, kJpxUnsupportedFeature);
  const uint8_t shift = in.U8();
  const std::span<ComponentStyle> styles = StylesToChange(segment);
  // A component out of range is passed over without an error, and after a failure the empty span
  // stops the write. The shift has no precedence: the last one written stands.
  if (component < styles.size()) styles[component].roi_shift = shift;
}

void JpxLib_ReadPOC(const Segment& segment) {
  FieldReader& in = segment.in;
  in.Require(segment.length >= 2, kJpxBadMarker);
  const int index_size = ComponentIndexSize(segment);
  auto& changes = segment.tile ? segment.tile->changes : segment.codestream.changes;
  // An entry takes 7 bytes with one-byte indices, so a length of 16 holds two.
  for (int left = (segment.length - 2) / (5 + 2 * index_size); left > 0; --left) {
    JpxLib_PocEntry change;
    change.first_resolution = in.U8();
    change.first_component = static_cast<int>(in.UInt(index_size));
    change.end_layer = in.U16();
    change.end_resolution = in.U8();
    change.end_component = static_cast<int>(in.UInt(index_size));
    // 0 stands for no upper bound; CurrentProgression later cuts it to the tile's components.
    if (change.end_component == 0) change.end_component = jpx::kMaxComponents;
    change.order = static_cast<jpx::Progression>(in.U8());
    if (in.error() || !in.Check(changes.Append(in.allocator(), change))) return;
    // The entry may have taken the place of the progression that was under way.
    if (segment.tile) segment.tile->walk.started = false;
  }
}

void JpxLib_ReadCOM(const Segment& segment) {
  constexpr int kHeaderSize = 4;
  constexpr uint16_t kLatinText = 1;
  FieldReader& in = segment.in;
  in.Require(segment.length >= kHeaderSize, kJpxBadMarker);
  if (!in.Require(in.U16() <= kLatinText, kJpxBadMarker) || segment.length == kHeaderSize) return;
  // The text only has to be there.
  in.Seek(in.position() + segment.length - kHeaderSize - 1);
  // Reading the last byte shows that the text is there: length 10 has 6 bytes of it, of which the
  // seek skips 5. The reader then stands behind the segment.
  in.U8();
}
