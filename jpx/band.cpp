/*
 * Decodes the code-blocks under a window on demand and hands out their dequantised samples one row
 * at a time, from top to bottom. JpxLib_BandCreate fixes the window, the scale factor and a buffer
 * at most one code-block high. JpxLib_BandNextRow then serves rows from that buffer and refills it
 * through JpxLib_BandDecodeRow whenever next_row leaves buffered_rows. DecodeCell converts a
 * block's values out of tier1 before the next block is decoded into it.
 */
#include "jpx/band.h"

#include <algorithm>
#include <cstring>

namespace {

using jpx::Area;

// T.800 Table F.4. A synthesis scales its low-pass input by K and its high-pass input by 1 / K,
// unless it is of a single sample.
constexpr float kK = 1.2301741f;
constexpr float kInverseK = 0.8128931f;

// With more than one sample each way, an HL band gets 1 / K * K = 1 and an HH band 1 / K / K,
// about 0.661. An LL band has no factor of its own; what the levels above add to it arrives
// through `gain`.
float OwnGain(const JpxLib_Resolution& resolution, jpx::Orientation band) {
  if (band == jpx::Orientation::kLL) return 1;
  float gain = 1;
  if (resolution.area.x.size() > 1) gain = IsHighAcross(band) ? kInverseK : kK;
  if (resolution.area.y.size() > 1) gain = IsHighDown(band) ? gain / kK : gain * kK;
  return gain;
}

// Fills the part of the buffer that the code-block in a cell of the grid covers.
int32_t DecodeCell(JpxLib_Band& band, jpx::Tier1& tier1, int64_t column, int64_t row) {
  const JpxLib_Resolution& resolution = *band.resolution;
  const jpx::CodeBlock* block = JpxLib_FindCodeBlock(resolution, band.index, column, row);
  const Area area = JpxLib_CodeBlockRect(resolution, band.index, column, row);
  if (block) {
    const jpx::Orientation orientation = resolution.bands[band.index].orientation;
    if (const int32_t error =
            JpxLib_Tier1DecodeCodeBlock(tier1, *block, area, orientation, *band.style))
      return error;
  }

  // The whole block is decoded even if only a corner of it meets the window; this clips what is
  // copied. Rows are stored from part.y.begin, which must equal buffered_rows.begin for
  // JpxLib_BandNextRow to find them.
  const Area part = area.Clip(band.window);
  const auto width = static_cast<size_t>(part.x.size());
  const size_t sample_size = SampleSize(band.dequantiser.format);
  for (int64_t y = part.y.begin; y < part.y.end; ++y) {
    std::byte* out = band.buffer.Row<std::byte>(y - part.y.begin) +
                     (part.x.begin - band.window.x.begin) * sample_size;
    if (block) {
      const int64_t start =
          (y - area.y.begin) * tier1.passes.value_stride() + part.x.begin - area.x.begin;
      JpxLib_ConvertCodeBlock(band.dequantiser, {&tier1.passes.values[start], width}, out);
    } else {
      // The buffer still holds samples of the previous row of blocks, so a cell without a block
      // has to be cleared.
      std::memset(out, 0, width * sample_size);
    }
  }
  return kJpxOk;
}

int32_t JpxLib_BandDecodeRow(JpxLib_Band& band, jpx::Tier1& tier1) {
  const jpx::Exponents size = band.resolution->block_size;
  const int64_t row = band.next_row >> size.y;
  // With blocks 64 rows high (size.y is 6) and next_row at 100, row is 1, which spans rows 64 to
  // 127. A window that begins at 100 leaves 100 to 127 buffered.
  band.buffered_rows = jpx::Range::Cell(row, size.y).Clip(band.window.y);
  const jpx::Range columns = band.window.x.Cells(size.x);
  for (int64_t column = columns.begin; column < columns.end; ++column) {
    if (const int32_t error = DecodeCell(band, tier1, column, row)) return error;
  }
  return kJpxOk;
}

}  // namespace

// Lower bands pass through the low-pass input of this resolution, hence K for each direction that
// is filtered: a gain of 1 becomes about 1.513, or 1.230 if the resolution is a single column.
float jpx::GainBelow(const JpxLib_Resolution& resolution, float gain) {
  if (resolution.area.x.size() > 1) gain *= kK;
  if (resolution.area.y.size() > 1) gain *= kK;
  return gain;
}

// The band keeps pointers to the component's resolution and to `style`, so both must outlive it.
int32_t JpxLib_BandCreate(JpxLib_Band& band, JpxLib_Allocator& allocator,
                          const JpxLib_TileComponent& component, const jpx::ComponentStyle& style,
                          int resolution, int index, const Area& window, float gain) {
  band.resolution = &component.At(resolution);
  band.index = index;
  band.style = &style;
  const jpx::Subband& subband = band.resolution->bands[index];
  band.dequantiser = jpx::MakeDequantiser(component.format, style.roi_shift, subband.step,
                                          OwnGain(*band.resolution, subband.orientation) * gain);
  band.window = window;
  band.next_row = window.y.begin;
  const int64_t rows = std::min(window.y.size(), int64_t{1} << band.resolution->block_size.y);
  return band.buffer.Allocate(allocator, component.format, window.x.size(), rows);
}

int32_t JpxLib_BandNextRow(JpxLib_Band& band, jpx::Tier1& tier1, const void*& row) {
  if (!band.buffered_rows.Contains(band.next_row)) {
    if (const int32_t error = JpxLib_BandDecodeRow(band, tier1)) return error;
  }
  row = band.buffer.Row(band.next_row++ - band.buffered_rows.begin);
  return kJpxOk;
}
