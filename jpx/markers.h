// The main header and the tile-part headers of a codestream (T.800 Annex A).
#pragma once

#include <cstdint>
#include <span>

#include "core/byte_reader.h"
#include "jpx/codestream.h"
#include "jpx/memory.h"
#include "jpx/stream.h"

namespace jpx {

enum Marker : uint16_t {
  kSOC = 0xFF4F,
  kSIZ = 0xFF51,
  kCOD = 0xFF52,
  kCOC = 0xFF53,
  kTLM = 0xFF55,
  kPLM = 0xFF57,
  kPLT = 0xFF58,
  kQCD = 0xFF5C,
  kQCC = 0xFF5D,
  kRGN = 0xFF5E,
  kPOC = 0xFF5F,
  kPPM = 0xFF60,
  kPPT = 0xFF61,
  kCOM = 0xFF64,
  kSOT = 0xFF90,
  kSOP = 0xFF91,
  kEPH = 0xFF92,
  kSOD = 0xFF93,
  kEOC = 0xFFD9,
};

struct TilePart {
  int tile = 0;
  uint64_t end = 0;   // 0 when it runs to EOC
  uint64_t body = 0;  // the next unread byte behind SOD
  // With PPM or PPT the packet headers are not in the body; these are the ones still unread.
  bool packed = false;
  ByteReader packed_headers;
  Array<uint8_t> ppt;  // the PPT segments, joined
};

// Whether the first three components can undergo the multiple component transform.
int32_t CheckComponentTransform(std::span<const Component> components,
                                std::span<const ComponentStyle> styles);

}  // namespace jpx

// Where the COM segments of the main header lie.
using JpxLib_MarkerList = jpx::Array<jpx::Extent>;

// Reads from SOC at `position` up to the first SOT, and makes the tiles.
int32_t JpxLib_ReadMainHeader(JpxLib_Stream& stream, uint64_t position, int max_components,
                              JpxLib_Codestream& codestream, JpxLib_MarkerList& comments);

// Reads from SOT at `position` up to SOD. `part.end` is set as soon as the SOT segment is read,
// even when the rest fails. `ppm` is the unread rest of the codestream's PPM data.
int32_t JpxLib_ReadTilePartHeader(JpxLib_Stream& stream, uint64_t position,
                                  JpxLib_Codestream& codestream, ByteReader& ppm,
                                  jpx::TilePart& part);

// Reads only the SOT segment at `position`: which tile the tile-part belongs to and where the next
// one starts. `ppm` passes over the tile-part's share of the PPM data.
int32_t JpxLib_LocateTilePart(JpxLib_Stream& stream, uint64_t position,
                              const JpxLib_Codestream& codestream, ByteReader& ppm,
                              jpx::TilePart& part);
