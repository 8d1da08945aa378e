// The inverse wavelet transform of one tile-component (T.800 Annex F), pulled row by row. Each
// level holds a few rows and pulls its own from the level below and from its three bands.
//
// To make only a part, each level treats that part, widened by the reach of the filter, as its
// whole signal: the symmetric extension at such a false edge spoils nothing but the margin.
#pragma once

#include <array>
#include <cstdint>

#include "jpx/band.h"
#include "jpx/samples.h"
#include "jpx/tier1.h"
#include "jpx/tile.h"

// One resolution. The lowest has only its LL band.
struct JpxLib_IdwtLevel {
  jpx::Area wanted;                  // what it hands out
  jpx::Area window;                  // what it works on
  std::array<JpxLib_Band, 3> bands;  // LL alone, or HL, LH and HH
  int64_t next_row = 0;
  int64_t front = 0;    // the even row at which the next step begins
  jpx::RowBuffer rows;  // a ring of the rows under way, and a row of scratch space
};

struct JpxLib_IdwtContext {
  jpx::SampleFormat format = jpx::SampleFormat::kInt32;
  jpx::Array<JpxLib_IdwtLevel> levels;  // by resolution, up to the decoded one
};

// `wanted` is a part of the component's decoded resolution, and not empty.
int32_t JpxLib_IdwtCreate(JpxLib_IdwtContext& context, JpxLib_Allocator& allocator,
                          const JpxLib_TileComponent& component, const jpx::ComponentStyle& style,
                          const jpx::Area& wanted);

// The next row of the wanted part, valid until the next call.
int32_t JpxLib_IdwtNextRow(JpxLib_IdwtContext& context, jpx::Tier1& tier1, const void*& row);
