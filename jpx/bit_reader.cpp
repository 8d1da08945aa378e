/*
 * Reads packet header bits and undoes the bit stuffing behind 0xFF. Errors of both byte sources
 * are recorded in reader.in, even when the bytes come from reader.packed. JpxLib_SkipEph looks at
 * whole bytes, so JpxLib_BitAlign has to end the header first.
 */
#include "jpx/bit_reader.h"

#include <algorithm>

#include "jpx/markers.h"

namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;

uint8_t NextByte(JpxLib_BitReader& reader) {
  if (!reader.packed) return reader.in.U8();
  const std::optional<uint8_t> byte = reader.packed->U8();
  reader.in.Require(byte.has_value(), kJpxUnreadable);
  return byte.value_or(0);
}

void SkipBytes(JpxLib_BitReader& reader, size_t count) {
  if (reader.packed) {
    reader.packed->Bytes(std::min(count, reader.packed->remaining()));
  } else {
    reader.in.Seek(reader.in.position() + count);
  }
}

}  // namespace

bool jpx::IsMarkerNext(FieldReader& in, uint16_t marker) {
  // Reading from a copy leaves `in` in place and keeps a short read from sticking in it.
  FieldReader ahead = in;
  const bool found = ahead.U16() == marker;
  in.Require(ahead.error() != kJpxOutOfMemory, kJpxOutOfMemory);
  return found;
}

bool JpxLib_ReadBit(JpxLib_BitReader& reader) {
  if (reader.bits_left == 0) {
    // Behind 0xFF a byte carries 7 bits and its top bit must be 0: 0xFF 0x7F gives fifteen 1-bits,
    // 0xFF 0x80 fails. For other bytes the shift by 8 gives 0 and the check passes.
    const bool stuffed = reader.byte == kMarkerPrefix;
    reader.byte = NextByte(reader);
    reader.bits_left = stuffed ? 7 : 8;
    reader.in.Require(reader.byte >> reader.bits_left == 0, kJpxUnreadable);
  }
  --reader.bits_left;
  return !reader.in.error() && (reader.byte >> reader.bits_left & 1) != 0;
}

uint64_t JpxLib_ReadBits(JpxLib_BitReader& reader, int count) {
  uint64_t value = 0;
  while (count-- > 0) value = value << 1 | uint64_t{JpxLib_ReadBit(reader)};
  return value;
}

void JpxLib_BitAlign(JpxLib_BitReader& reader) {
  if (reader.byte == kMarkerPrefix) SkipBytes(reader, 1);
  // Forgetting the 0xFF makes the next header's first byte count as 8 bits.
  reader.byte = 0;
  reader.bits_left = 0;
}

void JpxLib_SkipSop(JpxLib_BitReader& reader) {
  constexpr int kSegmentSize = 6;
  if (jpx::IsMarkerNext(reader.in, jpx::kSOP)) reader.in.Seek(reader.in.position() + kSegmentSize);
}

void JpxLib_SkipEph(JpxLib_BitReader& reader) {
  const bool found = reader.packed ? ByteReader(*reader.packed).U16BE() == jpx::kEPH
                                   : jpx::IsMarkerNext(reader.in, jpx::kEPH);
  if (found) SkipBytes(reader, sizeof(jpx::kEPH));
}
