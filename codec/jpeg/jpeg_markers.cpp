/*
 * Moves metadata between JPEG application markers and the attributes or color profile of an image.
 * For reading, the save functions tell the decompressor which markers to keep, reading the header
 * gathers them in marker_list, and the read functions walk that list, with Payload picking out one
 * kind by its code and signature. For writing, Exif and profile data are cut into pieces that fit
 * a marker, and WriteMarker puts the signature before each piece. The spans that Payload answers
 * point into the decompressor's memory and are good only as long as it is.
 */
#include "codec/jpeg/jpeg_markers.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "core/buffers/binary_buffer.h"
#include "core/numeric.h"

namespace jpeg {
namespace {

using namespace std::string_view_literals;
using Bytes = std::span<const uint8_t>;

// A marker's 16-bit length counts its own two bytes, which leaves 65535 - 2 for signature and data
// together.
constexpr size_t kMaxMarkerData = 65533;

struct MarkerKind {
  int code;
  std::string_view signature;
};

// The sv suffix keeps the zero bytes that belong to a signature: this one has 6 characters, where
// a plain C string would end after 4.
constexpr MarkerKind kExif = {JPEG_APP0 + 1, "Exif\0\0"sv};
constexpr MarkerKind kXmp = {JPEG_APP0 + 1, "http://ns.adobe.com/xap/1.0/\0"sv};
// ICC.1 Annex B: a chunk starts with its number, counted from 1, and the number of chunks.
constexpr MarkerKind kIcc = {JPEG_APP0 + 2, "ICC_PROFILE\0"sv};
// The author and the time, each after a byte with its length.
constexpr MarkerKind kAuthorAndTime = {JPEG_APP0 + 3, ""sv};

constexpr size_t kIccChunkHeader = 2;
constexpr size_t kMaxIccChunks = 255;
constexpr size_t kMaxAuthorLength = 255;
constexpr uint8_t kTimeLength = CCodec_ImageAttributes::kTimeLength;

// What follows the signature; empty for a marker of another kind.
Bytes Payload(const jpeg_marker_struct& marker, const MarkerKind& kind) {
  const Bytes data(marker.data, marker.data_length);
  // The size test comes first, so that the comparison stays inside the data. A marker that holds
  // its signature and nothing more counts as no match.
  const bool matches = marker.marker == kind.code && data.size() > kind.signature.size() &&
                       std::equal(kind.signature.begin(), kind.signature.end(), data.begin());
  return matches ? data.subspan(kind.signature.size()) : Bytes();
}

// Removes up to `count` bytes from the front, and answers them.
Bytes TakeUpTo(Bytes& bytes, size_t count) {
  const Bytes taken = bytes.first(std::min(count, bytes.size()));
  bytes = bytes.subspan(taken.size());
  return taken;
}

void ReadAuthorAndTime(Bytes record, CCodec_ImageAttributes& attributes) {
  // The empty payload of a marker of another kind ends here too. Past this test the first length
  // byte exists, and an author length that runs beyond the record is clipped by TakeUpTo.
  if (record.size() < kTimeLength + 2) return;
  const size_t author_length = TakeUpTo(record, 1).front();
  const Bytes author = TakeUpTo(record, author_length);
  if (!author.empty()) attributes.author.Load(author.data(), static_cast<int32_t>(author.size()));
  // The time's length byte is dropped unread; the time is whatever remains.
  TakeUpTo(record, 1);
  if (!record.empty()) attributes.SetTime(record);
}

// Exif data can span several markers, so the payloads are joined in file order before anything is
// looked up.
void ReadExif(const Decompressor& decompressor, CCodec_ImageAttributes& attributes) {
  constexpr int32_t kMinExifSize = 7;
  CKV_BinaryBuffer joined;
  for (auto* marker = decompressor.marker_list; marker; marker = marker->next) {
    if (!joined.Append(Payload(*marker, kExif))) return;
  }
  // A file without Exif leaves the caller's data as it was; from here on the old data is cleared.
  if (joined.GetSize() == 0) return;

  CCodec_ExifData& exif = *attributes.exif;
  exif.Clear();
  if (joined.GetSize() >= kMinExifSize) exif.raw = joined.DetachArray();
  if (const auto unit = exif.Find<ResolutionUnit>(kExifResolutionUnit))
    attributes.resolution_unit = *unit;
  if (const auto x = exif.Find<float>(kExifXResolution))
    attributes.x_resolution = SaturatingCast<int32_t>(*x);
  if (const auto y = exif.Find<float>(kExifYResolution))
    attributes.y_resolution = SaturatingCast<int32_t>(*y);
}

void WriteMarker(j_compress_ptr record, const MarkerKind& kind,
                 std::initializer_list<Bytes> parts) {
  // The library is told the length first and must then be given exactly that many bytes.
  size_t size = kind.signature.size();
  for (const Bytes part : parts) size += part.size();
  jpeg_write_m_header(record, kind.code, static_cast<unsigned>(size));
  for (const char letter : kind.signature) jpeg_write_m_byte(record, letter);
  for (const Bytes part : parts) {
    for (const uint8_t byte : part) jpeg_write_m_byte(record, byte);
  }
}

}  // namespace

// Exif and XMP share APP1, so two codes cover three kinds.
bool SaveAttributeMarkers(Decompressor& decompressor) {
  return decompressor.SaveMarkers(kExif.code) && decompressor.SaveMarkers(kAuthorAndTime.code);
}

bool SaveIccMarkers(Decompressor& decompressor) { return decompressor.SaveMarkers(kIcc.code); }

void ReadAttributes(const Decompressor& decompressor, CCodec_ImageAttributes& attributes) {
  attributes.x_resolution = decompressor.X_density;
  attributes.y_resolution = decompressor.Y_density;
  attributes.resolution_unit = static_cast<ResolutionUnit>(decompressor.density_unit);
  // Comes after the density of the header, which a resolution found in the Exif data replaces.
  if (attributes.exif) ReadExif(decompressor, attributes);
  for (auto* marker = decompressor.marker_list; marker; marker = marker->next) {
    if (const Bytes packet = Payload(*marker, kXmp); !packet.empty())
      attributes.xmp.Load(packet.data(), static_cast<int32_t>(packet.size()));
    ReadAuthorAndTime(Payload(*marker, kAuthorAndTime), attributes);
  }
}

// Chunks may come in any order: each is filed under its number. Differing counts, a number out of
// range, a repeat or a gap give up the whole profile.
HeapArray<uint8_t> Codec_JpegReadIccProfile(const Decompressor& decompressor) {
  // The optional tells a chunk that came empty from one that never came.
  std::array<std::optional<Bytes>, kMaxIccChunks> chunks;
  size_t announced = 0, found = 0, size = 0;
  for (auto* marker = decompressor.marker_list; marker; marker = marker->next) {
    const Bytes chunk = Payload(*marker, kIcc);
    if (chunk.size() < kIccChunkHeader) continue;
    const size_t number = chunk[0], count = chunk[1];
    if (found++ == 0) announced = count;
    if (count != announced || number == 0 || number > count || chunks[number - 1]) return {};
    chunks[number - 1] = chunk.subspan(kIccChunkHeader);
    size += chunk.size() - kIccChunkHeader;
  }

  HeapArray<uint8_t> profile;
  // The numbers are distinct and no larger than the announced count, so when that many were found,
  // each slot read below is filled.
  if (found != announced || !profile.AllocateUninitialized(size)) return {};
  uint8_t* out = profile.data();
  for (const auto& chunk : std::span(chunks).first(found)) out = std::ranges::copy(*chunk, out).out;
  return profile;
}

void WriteIccProfile(j_compress_ptr record, Bytes profile) {
  constexpr size_t kChunkSize = kMaxMarkerData - kIcc.signature.size() - kIccChunkHeader;
  // A chunk holds 65533 - 12 - 2 = 65519 bytes, so a profile of 100000 makes two, of 65519 and
  // 34481. An exact multiple ends with a chunk that has only its header.
  const size_t count = profile.size() / kChunkSize + 1;
  if (profile.empty() || count > kMaxIccChunks) return;
  for (size_t number = 1; number <= count; ++number) {
    const uint8_t header[] = {static_cast<uint8_t>(number), static_cast<uint8_t>(count)};
    WriteMarker(record, kIcc, {header, TakeUpTo(profile, kChunkSize)});
  }
}

void WriteAttributes(j_compress_ptr record, const CCodec_ImageAttributes& attributes) {
  Bytes exif = attributes.exif ? Bytes(attributes.exif->raw) : Bytes();
  while (!exif.empty())
    WriteMarker(record, kExif, {TakeUpTo(exif, kMaxMarkerData - kExif.signature.size())});

  Bytes full_author = attributes.author.span();
  // Clipped so that its length fits in one byte. An empty author still gets a length byte of 0,
  // which keeps the time where ReadAuthorAndTime looks for it.
  const Bytes author = TakeUpTo(full_author, kMaxAuthorLength);
  const uint8_t author_length[] = {static_cast<uint8_t>(author.size())};
  const uint8_t time_length[] = {kTimeLength};
  const Bytes time(reinterpret_cast<const uint8_t*>(attributes.time), kTimeLength);
  WriteMarker(record, kAuthorAndTime, {author_length, author, time_length, time});
}

}  // namespace jpeg
