/*
 * Carries the decoded rows of a tile-component to the caller's output function at the chosen
 * scale. JpxLib_PlanOutput works out the areas and buffer widths, JpxLib_PlaceOutputRows then lays
 * the buffers out in one block, and JpxLib_OutputRow takes the source rows one by one from top to
 * bottom. A row is delivered as it is, folded into a running mean or interpolated with the row
 * before it. The order matters because the kept row carries state from call to call. A nonzero
 * result of the output function goes straight back to the caller.
 */
#include "jpx/sample_output.h"

#include <algorithm>
#include <array>
#include <span>

#include "jpx/sample_conversion.h"

namespace {

using jpx::Area;
using jpx::ChannelOutput;
using jpx::Range;

// No three-byte form exists: depth 12 takes 2 bytes and depth 17 takes 4.
size_t PackedSize(const jpx::Component& component) {
  return component.depth <= 8 ? 1 : component.depth <= 16 ? 2 : 4;
}

// The scaling computes in 64 bits, where unsigned samples of 32 bits have their true values.
int64_t Widen(const ChannelOutput& output, int32_t sample) {
  return output.component.is_signed ? int64_t{sample} : int64_t{static_cast<uint32_t>(sample)};
}

// The decoded samples that the target is made from.
Area JpxLib_OutputSpan(const ChannelOutput& output) {
  const Area& decoded = output.samples->DecodedArea();
  const Area& target = output.target;
  if (target.empty()) return {};
  if (const int64_t up = output.options->scale.up; up > 1) {
    // An output sample lies between a decoded one and the next.
    const auto span = [up](Range range) {
      // With a factor of 4, outputs 5 to 8 need decoded samples 1 to 3: output 8 sits on sample 2
      // and has 3 as its neighbour. Clipping then drops a neighbour past the edge.
      return Range{range.begin / up, (range.end - 1) / up + 2};
    };
    return Area{span(target.x), span(target.y)}.Clip(decoded);
  }
  const int64_t reduction = output.samples->remaining_reduction;
  // When reducing, all decoded columns are kept, because JpxLib_DownscaleRows counts its groups
  // from the first one. Rows are limited to the target: rows 2 to 4 at a reduction of 4 need 8 to
  // 19.
  return reduction > 1 ? Area{decoded.x, target.y.Multiply(reduction).Clip(decoded.y)} : target;
}

template <typename Unit>
void JpxLib_PackRowInt(std::span<const int32_t> samples, bool big_endian, uint8_t* __restrict out) {
  for (const int32_t sample : samples) {
    // Keeps the low bytes, so negative samples come out in two's complement.
    const auto unit = static_cast<Unit>(sample);
    StoreLE<Unit>(out, big_endian ? ByteSwap(unit) : unit);
    out += sizeof(Unit);
  }
}

// `samples` stand for the columns of the target.
int32_t JpxLib_DeliverRow(ChannelOutput& output, std::span<const int32_t> samples, int64_t y) {
  const jpx::Options& options = *output.options;
  const size_t size = PackedSize(output.component);
  const auto pack = size == 1   ? JpxLib_PackRowInt<uint8_t>
                    : size == 2 ? JpxLib_PackRowInt<uint16_t>
                                : JpxLib_PackRowInt<uint32_t>;
  pack(samples, options.big_endian, output.packed.data());
  // Positions are counted from the corner of the region, not of the tile: row 130 of a region that
  // begins at 100 is reported as 30.
  return options.output(output.packed.data(), output.channel,
                        static_cast<uint32_t>(y - output.region.y.begin),
                        static_cast<uint32_t>(output.target.x.begin - output.region.x.begin),
                        static_cast<uint32_t>(samples.size()), options.output_user);
}

int32_t JpxLib_OutputRowUnscaled(ChannelOutput& output, int64_t y) {
  return JpxLib_DeliverRow(output, output.row, y);
}

// Folds the row, number `phase` of its group, into the running means. Of W samples, number j
// belongs to output sample j * A / W of the tile-component's A.
void JpxLib_DownscaleRows(ChannelOutput& output, int64_t phase) {
  const bool pick = output.samples->reduce_by_picking;
  // When picking, the first row of a group settles the result.
  if (pick && phase > 0) return;
  const int64_t inputs = output.source.x.size();
  const int64_t outputs = output.scaled.x.size();
  int64_t column = output.target.x.begin - output.scaled.x.begin;
  // The first input of an output column, by rounding up. 10 inputs for 3 outputs split at 0, 4, 7
  // and 10. There must be at least as many inputs as outputs, or a group would be empty and the
  // mean below would divide by zero.
  int64_t first = CeilDiv(column * inputs, outputs);
  for (int32_t& mean : output.kept_row) {
    const int64_t end = CeilDiv(++column * inputs, outputs);
    if (pick) {
      mean = output.row[end - 1];
    } else {
      int64_t sum = 0;
      for (int64_t j = first; j < end; ++j) sum += Widen(output, output.row[j]);
      // Row means of 10, 20 and 30 give 10, then 15, then (2 * 15 + 30) / 3 = 20. In phase 0 the
      // old content has weight 0, so the kept row needs no clearing between groups.
      mean =
          static_cast<int32_t>((phase * Widen(output, mean) + sum / (end - first)) / (phase + 1));
    }
    first = end;
  }
}

int32_t JpxLib_OutputRowDownscaled(ChannelOutput& output, int64_t y) {
  const int64_t reduction = output.samples->remaining_reduction;
  const int64_t phase = y % reduction;
  JpxLib_DownscaleRows(output, phase);
  // The last group may be short: with a reduction of 4 and a source that ends at 10, row 9
  // completes output row 2 from two rows.
  const bool complete = phase + 1 == reduction || y + 1 == output.source.y.end;
  return complete ? JpxLib_DeliverRow(output, output.kept_row, y / reduction) : kJpxOk;
}

// Interpolates the output row that lies `phase` steps from `above` toward `below`.
void JpxLib_UpscaleRows(ChannelOutput& output, std::span<const int32_t> above,
                        std::span<const int32_t> below, int64_t phase) {
  const int64_t up = output.options->scale.up;
  const auto between = [up](int64_t a, int64_t b, int64_t steps) {
    return a + (b - a) * steps / up;
  };
  const auto column = [&](size_t k) {
    // Past the last column the edge sample is repeated.
    k = std::min(k, above.size() - 1);
    return between(Widen(output, above[k]), Widen(output, below[k]), phase);
  };
  int64_t step = output.target.x.begin % up;
  size_t k = 0;
  int64_t left = column(0);
  int64_t right = column(1);
  for (int32_t& sample : output.scaled_row) {
    sample = static_cast<int32_t>(between(left, right, step));
    if (++step < up) continue;
    step = 0;
    // Moves on by one decoded column, so only the new right-hand one is computed. With a factor of
    // 4, a left of 0 and a right of 100 give 0, 25, 50 and 75.
    left = std::exchange(right, column(++k + 1));
  }
}

// Delivers the output rows that begin at the decoded row `y`.
int32_t DeliverUpscaledRows(ChannelOutput& output, std::span<const int32_t> above,
                            std::span<const int32_t> below, int64_t y) {
  const int64_t up = output.options->scale.up;
  // With a factor of 4, decoded row 3 begins output rows 12 to 15.
  const Range rows = Range{y, y + 1}.Multiply(up).Clip(output.target.y);
  for (int64_t row = rows.begin; row < rows.end; ++row) {
    JpxLib_UpscaleRows(output, above, below, row % up);
    if (const int32_t error = JpxLib_DeliverRow(output, output.scaled_row, row)) return error;
  }
  return kJpxOk;
}

int32_t JpxLib_OutputRowUpscaled(ChannelOutput& output, int64_t y) {
  // Output rows between two decoded rows can only be made once the lower one is there, so delivery
  // lags by one row and the first row is merely kept.
  if (y > output.source.y.begin) {
    if (const int32_t error = DeliverUpscaledRows(output, output.kept_row, output.row, y - 1))
      return error;
  }
  // The last row has none below and serves as its own neighbour.
  if (y + 1 == output.source.y.end) return DeliverUpscaledRows(output, output.row, output.row, y);
  // Swaps the spans, not the samples; the next row overwrites the older buffer. This is why both
  // have the source width when scaling up.
  std::swap(output.row, output.kept_row);
  return kJpxOk;
}

// The widths of the source row, the kept row, the scaled row and the packed row, in int32 units.
std::array<uint64_t, 4> RowWidths(const ChannelOutput& output) {
  if (output.source.empty()) return {};
  const int64_t source_width = output.source.x.size();
  const int64_t target_width = output.target.x.size();
  const bool up = output.options->scale.up > 1;
  const int64_t kept_width = up                                        ? source_width
                             : output.samples->remaining_reduction > 1 ? target_width
                                                                       : 0;
  // Rounded up to whole units: 5 one-byte samples take 2.
  const uint64_t packed_bytes = static_cast<uint64_t>(target_width) * PackedSize(output.component);
  return {static_cast<uint64_t>(source_width), static_cast<uint64_t>(kept_width),
          static_cast<uint64_t>(up ? target_width : 0),
          (packed_bytes + sizeof(int32_t) - 1) / sizeof(int32_t)};
}

}  // namespace

// The areas are derived in turn, each from the one before, so the order of these lines matters.
// `options` and `samples` are kept as pointers and must outlive the output.
void JpxLib_PlanOutput(ChannelOutput& output, const jpx::Options& options, uint16_t channel,
                       const jpx::Component& component, const JpxLib_TileComponent& samples,
                       const Area& region) {
  output.options = &options;
  output.channel = channel;
  output.component = component;
  output.samples = &samples;
  output.region = region;
  output.scaled = options.scale.Apply(samples.area);
  output.target = region.Clip(output.scaled);
  output.source = JpxLib_OutputSpan(output);
  const std::array<uint64_t, 4>& widths = output.row_widths = RowWidths(output);
  output.row_units = widths[0] + widths[1] + widths[2] + widths[3];
}

// `block` must hold at least row_units values and outlive the output, which only points into it.
void JpxLib_PlaceOutputRows(ChannelOutput& output, std::span<int32_t> block) {
  const std::array<uint64_t, 4>& widths = output.row_widths;
  output.row = block.first(widths[0]);
  output.kept_row = block.subspan(widths[0], widths[1]);
  output.scaled_row = block.subspan(widths[0] + widths[1], widths[2]);
  const uint64_t packed_bytes = output.target.x.size() * PackedSize(output.component);
  output.packed = {
      reinterpret_cast<uint8_t*>(block.subspan(widths[0] + widths[1] + widths[2]).data()),
      packed_bytes};
}

int32_t JpxLib_OutputRow(ChannelOutput& output, const void* row, int64_t y) {
  const JpxLib_TileComponent& samples = *output.samples;
  jpx::ToSamples(samples.format, samples.scale_guard_bits, output.component, row, output.row);
  // Done before scaling, so that means and interpolation of 0 and 255 give greys in between.
  if (output.options->expand_one_bit && output.component.depth == 1 &&
      !output.component.is_signed) {
    for (int32_t& sample : output.row) sample *= UINT8_MAX;
  }
  if (output.options->scale.up > 1) return JpxLib_OutputRowUpscaled(output, y);
  if (samples.remaining_reduction > 1) return JpxLib_OutputRowDownscaled(output, y);
  return JpxLib_OutputRowUnscaled(output, y);
}
