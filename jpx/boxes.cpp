/*
 * Walks the boxes of a JP2 or JPX file by their declared lengths, gathers colour, palette, channel
 * and metadata information into JpxLib_ImageInfo, and stops at the body of the jp2c box. Errors
 * stick in the FieldReader that the functions share, so a step may record a failure and leave it
 * to a later test to stop. The walks take the next position from the box header, not from the
 * reader, which may stand anywhere once a box's contents have been read. JpxLib_PeekComponentCount
 * is a separate pass that fills in no JpxLib_ImageInfo.
 */
#include "jpx/boxes.h"

#include <algorithm>
#include <array>
#include <optional>

#include "jpx/header_boxes.h"
#include "jpx/markers.h"

namespace {

using jpx::Box;
using jpx::FieldReader;
using jpx::MetadataBox;
using jpx::MetadataKind;

constexpr std::array<uint8_t, 12> kSignatureBox = {0x00, 0x00, 0x00, 0x0C, 'j',  'P',
                                                   ' ',  ' ',  0x0D, 0x0A, 0x87, 0x0A};
constexpr int kMaxAssociationDepth = 32;

// Leaves `in` at the body.
Box JpxLib_ReadBoxHeader(FieldReader& in, uint64_t position) {
  constexpr uint32_t kExtendedLength = 1;
  in.Seek(position);
  Box box = {.position = position, .length = in.U32()};
  box.type = in.U32();
  // A length of 1 announces a 64-bit length behind the type, accepted only if its upper half is 0.
  // header_length is then 16, otherwise 8.
  if (box.length == kExtendedLength) {
    in.Require(in.U32() == 0, kJpxUnsupportedFeature);
    box.length = in.U32();
  }
  box.header_length = static_cast<uint32_t>(in.position() - position);
  return box;
}

bool ReadSignature(FieldReader& in) {
  std::array<uint8_t, kSignatureBox.size()> bytes{};
  in.Bytes(bytes, kJpxBadBox);
  return in.Require(bytes == kSignatureBox, kJpxBadBox);
}

// The first box of a type among those that begin from `position` up to `end`.
std::optional<Box> FindBox(FieldReader& in, uint32_t type, uint64_t position, uint64_t end) {
  while (position < end) {
    const Box box = JpxLib_ReadBoxHeader(in, position);
    // A length shorter than the header, 0 included, cannot lead to a next box, so the search ends
    // with nothing found.
    if (in.error() || box.length < box.header_length) break;
    if (box.type == type) return box;
    position = box.end();
  }
  return std::nullopt;
}

JpxLib_FileKind KindOfBrand(uint32_t brand) {
  if (brand == FourCC("jp2 ")) return JpxLib_FileKind::kJp2;
  return brand == FourCC("jpx ") ? JpxLib_FileKind::kJpx : JpxLib_FileKind::kCodestream;
}

// Reads the signature and file type boxes, and leaves `in` behind them.
JpxLib_FileKind JpxLib_CheckFileType(FieldReader& in) {
  constexpr uint32_t kMinLength = 20;
  const auto field = [&in] { return in.Read<uint32_t>(kJpxBadBox); };
  ReadSignature(in);
  const uint32_t length = field();
  // The box begins behind the 12 bytes of the signature. At the minimum length of 20 it ends at
  // 32; the minor version ends at 28, which leaves room for exactly one compatible brand.
  const uint64_t end = kSignatureBox.size() + uint64_t{length};
  in.Require(length >= kMinLength && field() == FourCC("ftyp"), kJpxBadBox);
  JpxLib_FileKind kind = KindOfBrand(field());
  // kCodestream stands here for a brand that is neither, and only then do the compatible brands
  // decide. The maximum relies on kCodestream ordering below the other kinds.
  if (kind == JpxLib_FileKind::kCodestream) {
    field();  // the minor version
    while (in.position() + 4 <= end && !in.error()) kind = std::max(kind, KindOfBrand(field()));
  }
  in.Require(kind != JpxLib_FileKind::kCodestream, kJpxUnknownBrand);
  in.Seek(end);
  return kind;
}

MetadataKind KindOfMetadata(uint32_t type) {
  switch (type) {
    case FourCC("xml "): return MetadataKind::kXml;
    case FourCC("jp2i"): return MetadataKind::kRights;
    case FourCC("lbl "): return MetadataKind::kLabel;
    case FourCC("uuid"): return MetadataKind::kUuid;
    case FourCC("uinf"): return MetadataKind::kUuidInfo;
    default: return MetadataKind::kCount;
  }
}

MetadataBox::Ref RecordMetadata(FieldReader& in, MetadataBox item, JpxLib_ImageInfo& info) {
  const MetadataKind kind = KindOfMetadata(item.box.type);
  if (kind == MetadataKind::kCount) return {};
  if (kind == MetadataKind::kUuid) {
    size_t got = 0;
    in.Check(JpxLib_StreamRead(in.stream(), item.box.body(), item.uuid, got));
    // A uuid box too short to hold its identifier is left out, and its shortness alone is no
    // error.
    if (got < item.uuid.size()) return {};
  }
  JpxLib_BoxList& list = info.metadata[static_cast<size_t>(kind)];
  if (!in.Check(list.Append(in.allocator(), item))) return {};
  // The reference is a kind and an index, not a pointer, so it still holds after the list has
  // grown.
  return {kind, static_cast<uint32_t>(list.size() - 1)};
}

// Where a box stands among the associations of a top-level box.
struct Nesting {
  // No box inside may claim a greater length than this.
  uint32_t top_level_length = 0;
  uint64_t end = UINT64_MAX;  // of the innermost association that has a length
  int depth = 0;
  MetadataBox::Ref parent;
};

// Records a metadata box, or those within an association box.
MetadataBox::Ref JpxLib_ReadOtherBox(FieldReader& in, const Box& box, Nesting nesting,
                                     JpxLib_ImageInfo& info) {
  if (box.type != FourCC("asoc")) return RecordMetadata(in, {box, nesting.parent}, info);
  // Bounds the recursion: an association nested more than 32 deep is passed over with all that it
  // holds, without an error. Nesting is passed by value, so the changes here do not reach the
  // enclosing association.
  if (++nesting.depth > kMaxAssociationDepth) return {};
  if (box.length != 0) nesting.end = std::min(nesting.end, box.end());
  nesting.parent = {};
  for (uint64_t position = box.body(); position < nesting.end;) {
    const Box child = JpxLib_ReadBoxHeader(in, position);
    if (!in.Require(child.length <= nesting.top_level_length, kJpxBadBox)) break;
    const MetadataBox::Ref recorded = JpxLib_ReadOtherBox(in, child, nesting, info);
    // The first child becomes the parent of its later siblings: of the children lbl, xml and uuid,
    // the last two refer to the label. If the first child is not recorded, for instance because it
    // is itself an association, they get an empty parent.
    if (position == box.body()) nesting.parent = recorded;
    if (child.length == 0) break;
    position = child.end();
  }
  return {};
}

// Answers where the next top-level box begins.
uint64_t ReadHeaderBox(FieldReader& in, const Box& header, int components, JpxLib_ImageInfo& info) {
  for (uint64_t position = header.body(); position < header.end();) {
    const Box box = JpxLib_ReadBoxHeader(in, position);
    if (!in.Require(box.length <= header.length, kJpxBadBox)) break;
    // It runs to the end of the file, so it must be the codestream that the header wrongly
    // includes.
    if (box.length == 0) return position;
    if (box.type == FourCC("colr")) JpxLib_ReadColr(in, box, components, info.colour);
    // The first palette, mapping and definitions to be stored win; later boxes of these types are
    // ignored.
    if (box.type == FourCC("pclr") && !info.palette.present()) JpxLib_ReadPclr(in, info.palette);
    if (box.type == FourCC("cmap") && info.mapping.empty()) JpxLib_ReadCmap(in, box, info.mapping);
    if (box.type == FourCC("cdef") && info.definitions.empty())
      JpxLib_ReadCdef(in, info.definitions);
    if (box.type == FourCC("res ")) JpxLib_ReadRes(in, box, info);
    position = box.end();
  }
  return header.end();
}

// Leaves `in` at the codestream.
void JpxLib_ReadBoxes(FieldReader& in, int components, JpxLib_ImageInfo& info) {
  for (uint64_t position = in.position(); !in.error();) {
    const Box box = JpxLib_ReadBoxHeader(in, position);
    // JpxLib_ReadBoxHeader has left the reader at the box's body, which is where the codestream
    // begins.
    if (in.error() || box.type == FourCC("jp2c")) return;
    position = box.end();
    if (box.type == FourCC("jp2h")) {
      position = ReadHeaderBox(in, box, components, info);
    } else if (box.type == FourCC("rreq")) {
      JpxLib_ReadRreq(in, box, info.requirements);
    } else {
      JpxLib_ReadOtherBox(in, box, {.top_level_length = box.length, .parent = {}}, info);
    }
    // Each round must move forward, or the loop would not end. A box of length 0 does not, so at
    // this level only jp2c, which has already returned above, may have that length.
    in.Require(position > box.position && position <= UINT32_MAX, kJpxInconsistent);
  }
}

}  // namespace

int32_t JpxLib_PeekComponentCount(JpxLib_Stream& stream, int& count) {
  constexpr uint64_t kCountInImageHeader = 8;
  // In a codestream that opens with SOC and SIZ, the count follows 4 bytes of markers, 4 of
  // segment length and capabilities, and eight 4-byte size fields: 4 + 4 + 32 = 40.
  constexpr uint64_t kCountInCodestream = 40;
  FieldReader file(stream, 0);
  std::optional<Box> box;
  if (ReadSignature(file)) box = FindBox(file, FourCC("jp2h"), file.position(), UINT32_MAX);
  if (box) box = FindBox(file, FourCC("ihdr"), box->body(), box->end());
  if (box) {
    file.Seek(box->body() + kCountInImageHeader);
    count = file.U16();
    if (!file.error()) return kJpxOk;
  }
  // Other failures only mean that no image header was found. The second attempt uses a reader of
  // its own, so they do not carry over, and treats the data as a raw codestream.
  if (file.error() == kJpxOutOfMemory) return kJpxOutOfMemory;

  FieldReader codestream(stream, kCountInCodestream);
  count = codestream.U16();
  codestream.Require(count > 0 && count <= jpx::kMaxComponents, kJpxBadComponentCount);
  return codestream.error();
}

int32_t JpxLib_ReadFileStart(JpxLib_Stream& stream, int components, JpxLib_ImageInfo& info,
                             uint64_t& codestream_position) {
  FieldReader in(stream, 0);
  // The first two bytes decide. For a raw codestream `info` stays untouched and the position is 0;
  // otherwise reading starts over at the signature.
  const bool raw = in.Read<uint16_t>(kJpxBadBox) == jpx::kSOC;
  in.Seek(0);
  if (!raw) {
    info.kind = JpxLib_CheckFileType(in);
    JpxLib_ReadBoxes(in, components, info);
  }
  codestream_position = in.position();
  return in.error();
}
