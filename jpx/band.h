// The coefficients of a window of one sub-band as a stream of rows. Only one row of code-blocks is
// held at a time, and only those that meet the window are decoded.
#pragma once

#include <cstdint>

#include "jpx/dequantisation.h"
#include "jpx/samples.h"
#include "jpx/tier1.h"
#include "jpx/tile.h"

struct JpxLib_Band {
  const JpxLib_Resolution* resolution = nullptr;
  int index = 0;  // among the resolution's bands
  const jpx::ComponentStyle* style = nullptr;
  jpx::Dequantiser dequantiser;
  jpx::Area window;  // in band coordinates
  int64_t next_row = 0;
  jpx::Range buffered_rows;
  jpx::RowBuffer buffer;
};

// `gain` is the scaling of the 9/7 filter at the levels above the band's own.
int32_t JpxLib_BandCreate(JpxLib_Band& band, JpxLib_Allocator& allocator,
                          const JpxLib_TileComponent& component, const jpx::ComponentStyle& style,
                          int resolution, int index, const jpx::Area& window, float gain);

// The window's next row, valid until the next call. A window without width gives null.
int32_t JpxLib_BandNextRow(JpxLib_Band& band, jpx::Tier1& tier1, const void*& row);

namespace jpx {

// The gain of the bands below a resolution, given that of its own bands.
float GainBelow(const JpxLib_Resolution& resolution, float gain);

}  // namespace jpx
