// The marker segments that may stand in the main header as well as in a tile-part header.
#pragma once

#include <cstdint>

#include "jpx/codestream.h"
#include "jpx/stream.h"

namespace jpx {

// A marker segment about to be read. A failure is left in `in`.
struct Segment {
  FieldReader& in;  // stands behind the length field
  int length;       // counts the length field too
  JpxLib_Codestream& codestream;
  JpxLib_Tile* tile;  // null in the main header
};

}  // namespace jpx

void JpxLib_ReadCOD(const jpx::Segment& segment);
void JpxLib_ReadCOC(const jpx::Segment& segment);
void JpxLib_ReadQCD(const jpx::Segment& segment);
void JpxLib_ReadQCC(const jpx::Segment& segment);
void JpxLib_ReadRGN(const jpx::Segment& segment);
void JpxLib_ReadPOC(const jpx::Segment& segment);
void JpxLib_ReadCOM(const jpx::Segment& segment);
