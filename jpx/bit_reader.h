// The bits of a packet header (T.800 B.10.1), from the tile-part's body or from packed headers.
#pragma once

#include <cstdint>

#include "core/byte_reader.h"
#include "jpx/stream.h"

// A failure sticks in `in`, and from then on every bit reads as 0.
struct JpxLib_BitReader {
  jpx::FieldReader in;           // at the next byte of the tile-part's body
  ByteReader* packed = nullptr;  // when set, the bytes come from here instead
  uint8_t byte = 0;
  int bits_left = 0;
};

bool JpxLib_ReadBit(JpxLib_BitReader& reader);
// Most significant first.
uint64_t JpxLib_ReadBits(JpxLib_BitReader& reader, int count);

// Ends a header: drops the rest of the byte, and the byte that is stuffed behind a last 0xFF.
void JpxLib_BitAlign(JpxLib_BitReader& reader);

// Skip the marker if it is there. SOP stands in the body, EPH wherever the header is.
void JpxLib_SkipSop(JpxLib_BitReader& reader);
void JpxLib_SkipEph(JpxLib_BitReader& reader);

namespace jpx {

// Whether `marker` comes next. The end of the data is no failure, but a lack of memory is.
bool IsMarkerNext(FieldReader& in, uint16_t marker);

}  // namespace jpx
