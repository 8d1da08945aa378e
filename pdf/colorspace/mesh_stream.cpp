/*
 * Unpacks the bit fields of a mesh shading and finds the box of its points. `Load` checks the
 * dictionary and derives two limits from the stream's raw size, one on decoded bytes and one on
 * reads. For each element the caller then fetches, reads the flag if there is one, checks and
 * counts the points, reads them, and passes over the colours. The fetch must come first, since the
 * checks see only the window. Reaching a limit with data left marks the reader as cut, and the box
 * is then withheld.
 */
#include "pdf/colorspace/mesh_stream.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "pdf/colorspace/color_space.h"
#include "pdf/objects/objects.h"

namespace {

using enum PDF_ShadingType;

constexpr uint32_t kEdgeFlagMask = 3;
constexpr size_t kWindowBytes = 64 << 10;

bool IsOneOf(uint32_t value, std::initializer_list<uint32_t> allowed) {
  return std::ranges::find(allowed, value) != allowed.end();
}

bool HasPatches(PDF_ShadingType type) { return type == kCoonsPatches || type == kTensorPatches; }

// What follows the flag of a vertex or a patch.
struct ElementSize {
  uint32_t points;
  uint32_t colors;
};

ElementSize SizeOfElement(PDF_ShadingType type, uint32_t flag) {
  if (!HasPatches(type)) return {1, 1};
  // A Coons patch brings 12 points and 4 colours with flag 0, but 8 and 2 with another flag; a
  // tensor patch brings 16 and 4, or 12 and 2.
  const uint32_t points = type == kTensorPatches ? 16 : 12;
  // With a flag, one edge is that of the patch before.
  return flag == 0 ? ElementSize{points, 4} : ElementSize{points - 4, 2};
}

// The extremes of the raw values of one axis.
struct Extent {
  void Add(uint32_t value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }

  // The ends start reversed, so the first value sets both, and `low > high` means that none was
  // added.
  uint32_t low = UINT32_MAX;
  uint32_t high = 0;
};

// A coordinate grows or shrinks with its raw value alone, so the box of the points is that of the
// extremes, and only they are decoded.
std::optional<CKV_FloatRect> BoxOfPoints(PDF_MeshStreamReader& reader, PDF_ShadingType type) {
  const bool has_flags = type != kLatticeTriangles;
  Extent x, y;
  for (;;) {
    reader.FetchElement();
    if (has_flags && !reader.CanReadFlag()) break;
    const auto [points, colors] = SizeOfElement(type, has_flags ? reader.ReadFlag() : 0);
    // The order matters: an incomplete element at the end of the data just ends the loop, without
    // being counted or marking the mesh as cut.
    if (!reader.CanReadPoints(points) || !reader.TakeElement(points)) break;
    for (uint32_t i = 0; i < points; ++i) {
      x.Add(reader.ReadRawCoordinate());
      y.Add(reader.ReadRawCoordinate());
    }
    reader.SkipColors(colors);
    // Each triangle vertex starts on a new byte, while patches follow one another without padding.
    if (!HasPatches(type)) reader.ByteAlign();
  }
  // The points read so far would give a box too small for the mesh.
  if (reader.is_cut()) return std::nullopt;
  if (x.low > x.high) return CKV_FloatRect();
  // With a reversed Decode range the low raw value is the larger coordinate, so the box starts as
  // one point and is then extended to the other.
  CKV_FloatRect box(reader.ToX(x.low), reader.ToX(x.low), reader.ToY(y.low), reader.ToY(y.low));
  box.UpdateRect(reader.ToX(x.high), reader.ToY(y.high));
  return box;
}

}  // namespace

bool PDF_MeshStreamReader::Load(const CPDF_Stream* stream, PDF_ShadingFunctions functions,
                                const CPDF_ColorSpace* color_space) {
  const CPDF_Dictionary* dictionary = stream ? stream->GetDict() : nullptr;
  if (!dictionary || !color_space || color_space->component_count() > kMaxComponents) return false;
  // This must be known before `ReadRanges`, which takes the length of Decode from it: 10 numbers
  // for three components, 6 with functions.
  component_count_ = functions.empty() ? color_space->component_count() : 1;
  if (!ReadFieldWidths(*dictionary) || !ReadRanges(dictionary->GetArray("Decode"))) return false;
  source_ = PDF_CreateFilterChain(stream);
  // For a stream of 1000 raw bytes, the limits are 128000 + 1048576 decoded bytes and 16000 +
  // 1048576 reads.
  budget_ = pdf::MeshDataBound(stream->raw_size());
  reads_left_ = pdf::MeshReadBound(stream->raw_size());
  return source_ && window_.AllocateUninitialized(kWindowBytes);
}

void PDF_MeshStreamReader::FetchElement() {
  const size_t consumed = bits_.GetBitPosition() / 8;
  // The window is refilled only when fewer than 193 bytes, the largest element, are left unread in
  // it.
  if (source_ended_ || window_size_ - consumed >= kMaxElementBytes) return;
  // A patch may end inside a byte. At bit 1003, 125 whole bytes are dropped, and the 3 bits
  // already used of the next are skipped again after the move.
  const auto bit = static_cast<uint32_t>(bits_.GetBitPosition() % 8);
  std::memmove(window_.data(), window_.data() + consumed, window_size_ - consumed);
  window_size_ -= consumed;
  std::span<uint8_t> room = window_.span().subspan(window_size_);
  room = room.first(std::min<uint64_t>(room.size(), budget_));
  const size_t delivered = source_->ReadBlock(room);
  budget_ -= delivered;
  // A delivery shorter than the room is taken as the end of the data.
  source_ended_ = delivered < room.size() || budget_ == 0;
  // More data than any real mesh brings for its size.
  uint8_t beyond = 0;
  // One more byte is asked for, so that data ending exactly at the limit does not count as cut.
  cut_ = cut_ || (budget_ == 0 && source_->ReadBlock({&beyond, 1}) > 0);
  window_size_ += delivered;
  bits_ = CKV_BitStream(window_.span().first(window_size_));
  bits_.SkipBits(bit);
}

bool PDF_MeshStreamReader::ReadFieldWidths(const CPDF_Dictionary& dictionary) {
  coordinate_bits_ = dictionary.GetInteger("BitsPerCoordinate");
  component_bits_ = dictionary.GetInteger("BitsPerComponent");
  flag_bits_ = dictionary.GetInteger("BitsPerFlag");
  // BitsPerFlag may be missing, as a lattice has no flags; when present it must be one of the
  // three widths.
  return IsOneOf(coordinate_bits_, {1, 2, 4, 8, 12, 16, 24, 32}) &&
         IsOneOf(component_bits_, {1, 2, 4, 8, 12, 16}) &&
         (IsOneOf(flag_bits_, {2, 4, 8}) || !dictionary.KeyExist("BitsPerFlag"));
}

bool PDF_MeshStreamReader::ReadRanges(const CPDF_Array* decode) {
  if (!decode || decode->size() != 2 * (2 + component_count_)) return false;
  x_range_ = PDF_Interval::At(*decode, 0);
  y_range_ = PDF_Interval::At(*decode, 1);
  for (size_t i = 0; i < component_count_; ++i)
    component_ranges_[i] = PDF_Interval::At(*decode, 2 + i);
  return true;
}

// The flag is the two lowest bits of its field: 6 in an 8-bit field gives 2.
uint32_t PDF_MeshStreamReader::ReadFlag() { return bits_.GetBits(flag_bits_) & kEdgeFlagMask; }

void PDF_MeshStreamReader::ReadCoordinates(float& x, float& y) {
  x = ToX(ReadRawCoordinate());
  y = ToY(ReadRawCoordinate());
}

float PDF_MeshStreamReader::ToCoordinate(uint32_t raw, PDF_Interval range) const {
  // With 8 bits and a range from 0 to 100, a raw 51 gives 100 * 51 / 255 = 20.
  const float product = (range.max - range.min) * static_cast<float>(raw);
  // A float cannot hold the largest 32-bit value. For the narrower ones, the quotient rounds alike.
  const auto largest = static_cast<double>((uint64_t{1} << coordinate_bits_) - 1);
  return static_cast<float>(product / largest) + range.min;
}

void PDF_MeshStreamReader::SkipColors(uint32_t count) {
  bits_.SkipBits(uint64_t{count} * component_count_ * component_bits_);
}

bool PDF_MeshStreamReader::CanReadPoints(uint32_t count) const {
  return bits_.BitsRemaining() >= uint64_t{count} * 2 * coordinate_bits_;
}

bool PDF_MeshStreamReader::TakeElement(uint32_t points) {
  const uint64_t reads = uint64_t{points} + 2;
  // Once set, `cut_` refuses every later element, also when `FetchElement` set it. Comparing
  // before subtracting keeps `reads_left_` from wrapping.
  cut_ = cut_ || reads > reads_left_;
  if (cut_) return false;
  reads_left_ -= reads;
  return true;
}

std::optional<CKV_FloatRect> PDF_GetMeshShadingBox(const CPDF_Object* shading, PDF_ShadingType type,
                                                   PDF_ShadingFunctions functions,
                                                   const CPDF_ColorSpace* color_space) {
  PDF_MeshStreamReader reader;
  if (!reader.Load(PDF_Cast<CPDF_Stream>(shading), functions, color_space)) return std::nullopt;
  return BoxOfPoints(reader, type);
}

CKV_FloatRect PDF_GetMeshShadingBBox(const CPDF_Object* shading, PDF_ShadingType type,
                                     const CKV_Matrix& matrix, PDF_ShadingFunctions functions,
                                     const CPDF_ColorSpace* color_space) {
  std::optional<CKV_FloatRect> box = PDF_GetMeshShadingBox(shading, type, functions, color_space);
  // Returns before the mapping, since a translation in `matrix` would move the zeros.
  if (!box) return {};
  matrix.TransformRect(*box);
  return *box;
}
