/*
 * Serves any row from a decoder that only moves forward: from the cache, from the last decoded
 * row, or by decoding on, after a restart if the row has passed. Once a row is decoded, last_line_
 * belongs to row next_line_ - 1. The cache exists only after SetTargetSize and grows from row 0
 * without gaps.
 */
#include "codec/scanline_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/checked_int.h"
#include "core/numeric.h"

namespace {

// Widened first, because the absolute value of the lowest int32_t does not fit in one.
int32_t Magnitude(int32_t value) { return SaturatingCast<int32_t>(std::abs(int64_t{value})); }

}  // namespace

bool CCodec_ScanlineDecoder::SetGeometry(int32_t width, int32_t height, int32_t components,
                                         int32_t bits_per_component, uint32_t pitch) {
  if (std::min({width, height, components, bits_per_component}) < 0 || pitch == 0) return false;
  source_width_ = output_width_ = width;
  source_height_ = output_height_ = height;
  components_ = components;
  bits_per_component_ = bits_per_component;
  pitch_ = pitch;
  return true;
}

void CCodec_ScanlineDecoder::SetTargetSize(int32_t dest_width, int32_t dest_height,
                                           int32_t source_width, int32_t source_height) {
  if (source_width != source_width_ || source_height != source_height_ || dest_width == 0 ||
      dest_height == 0)
    return;
  // May change the output size and pitch, so the cache is compared only afterwards.
  OnTargetSizeChanged(Magnitude(dest_width), Magnitude(dest_height));
  if (line_cache_ && line_cache_->width == output_width_ && line_cache_->height == output_height_ &&
      line_cache_->pitch == pitch_)
    return;

  line_cache_.reset();
  // A pitch of 65536 and 32768 rows make 2^31 bytes, which overflows; decoding then goes on
  // without a cache.
  const CKV_CheckedInt32 size = CKV_CheckedInt32(pitch_) * output_height_;
  HeapArray<uint8_t> rows;
  if (size.IsValid() && size.value() > 0 && rows.AllocateUninitialized(size.value()))
    line_cache_ = {output_width_, output_height_, pitch_, 0, std::move(rows)};
}

const uint8_t* CCodec_ScanlineDecoder::ReadScanline(int32_t line, IKV_Pause* /*pause*/) {
  if (line < 0) return nullptr;
  if (IsCached(line)) return line_cache_->Row(line);
  // While a restart is needed this compares -2, which no valid line equals.
  if (next_line_ - 1 == line) return last_line_;
  if (!RestartIfPast(line)) return nullptr;
  while (next_line_ <= line) ReadNextLine();
  return last_line_;
}

bool CCodec_ScanlineDecoder::AdvanceToScanline(int32_t line, IKV_Pause* pause) {
  if (line < 0 || IsCached(line) || next_line_ - 1 == line || !RestartIfPast(line)) return false;
  // Stops short of the line itself, which is left for ReadScanline to decode.
  while (next_line_ < line) {
    ReadNextLine();
    if (pause && pause->NeedToPauseNow()) return true;
  }
  return false;
}

bool CCodec_ScanlineDecoder::RestartIfPast(int32_t line) {
  if (next_line_ != kRestartNeeded && next_line_ <= line) return true;
  last_line_ = nullptr;
  next_line_ = RestartDecoding() ? 0 : kRestartNeeded;
  return next_line_ == 0;
}

void CCodec_ScanlineDecoder::ReadNextLine() {
  last_line_ = DecodeNextLine();
  if (last_line_ && line_cache_ && next_line_ == line_cache_->lines_cached &&
      next_line_ < line_cache_->height)
    std::copy_n(last_line_, line_cache_->pitch, line_cache_->Row(line_cache_->lines_cached++));
  // Advances even after a failed row, so the callers' loops end.
  ++next_line_;
}
