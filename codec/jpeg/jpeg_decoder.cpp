/*
 * Decodes a JPEG held in memory row by row, in full or reduced size, in colour or gray. Create
 * reads the header and, if the library refuses an unfilled height, writes the caller's height into
 * the data and reads again. ApplyDecodeOption and OnTargetSizeChanged record the wanted output and
 * ask for a restart; RestartDecoding then hands those settings to the decompressor, and
 * DecodeNextLine fills the one row buffer, overwriting the row before.
 */
#include "codec/jpeg/jpeg_decoder.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "codec/row_size.h"
#include "core/byte_reader.h"
#include "core/numeric.h"

namespace {

constexpr int64_t kMaxPixelsKeptWhole = 90000;
constexpr int32_t kMaxDownScale = 8;

// Some producers write the frame header before they know the height, and leave this in it.
constexpr uint16_t kUnknownHeight = 0xFFFF;
// Where the field lies in their files: after one quantisation table, or after two.
constexpr size_t kHeightOffsets[] = {94, 163};

bool IsUnknownHeightAt(std::span<const uint8_t> data, size_t offset, int32_t expected_width) {
  constexpr size_t kFieldsBeforeHeight = 5;
  // Marker, length and precision take 2 + 2 + 1 bytes, so for offset 94 reading starts at 89.
  constexpr uint16_t kFrameMarkers = 0xFFC0, kFrameMarkerMask = 0xFFF0;
  ByteReader in(data);
  uint16_t marker = 0, length = 0, height = 0, width = 0;
  uint8_t precision = 0;
  return in.Seek(offset - kFieldsBeforeHeight) &&
         in.ReadBE(marker, length, precision, height, width) &&
         (marker & kFrameMarkerMask) == kFrameMarkers && height == kUnknownHeight &&
         width == expected_width;
}

bool IsDimension(int32_t value) { return value >= 1 && value <= JPEG_MAX_DIMENSION; }

}  // namespace

bool CCodec_JpegDecoder::Create(int32_t width, int32_t height, int32_t components) {
  if (source_.data().size() < 2) return false;
  source_.ForceEndMarker();
  if (!ReadHeader() && !(RepairHeight(width, height) && ReadHeader())) return false;

  source_width_ = static_cast<int32_t>(decompressor_.image_width);
  source_height_ = static_cast<int32_t>(decompressor_.image_height);
  components_ = decompressor_.num_components;
  if (components_ < components || source_width_ < width) return false;

  output_width_ = width;
  output_height_ = height;
  bits_per_component_ = BITS_IN_JSAMPLE;
  down_scale_ = 1;
  // The first RestartDecoding uses the header just read; later ones must read it again.
  at_first_scan_ = true;
  UpdatePitch();
  return row_.Allocate(pitch_);
}

bool CCodec_JpegDecoder::ReadHeader() {
  source_.Rewind();
  if (!decompressor_.Open(&source_) ||
      decompressor_.ReadHeader() != jpeg::Decompressor::Header::kRead)
    return false;
  color_transform_ = decompressor_.ApplyColorTransform(color_transform_);
  return true;
}

bool CCodec_JpegDecoder::RepairHeight(int32_t width, int32_t height) {
  // The library refuses sizes above JPEG_MAX_DIMENSION, and 0xFFFF is one. The caller's height
  // must be within that limit, so it fits the 16-bit field and passes the second reading.
  if (decompressor_.last_error() != JERR_IMAGE_TOO_BIG ||
      decompressor_.image_width >= JPEG_MAX_DIMENSION ||
      decompressor_.image_height != kUnknownHeight || !IsDimension(width) || !IsDimension(height))
    return false;
  for (const size_t offset : kHeightOffsets) {
    if (!IsUnknownHeightAt(source_.data(), offset, width)) continue;
    source_.ReplaceHeight(offset, static_cast<uint16_t>(height));
    return true;
  }
  return false;
}

void CCodec_JpegDecoder::UpdatePitch() {
  pitch_ = Codec_RowPitch(CeilDiv(source_width_, down_scale_), components_, bits_per_component_);
}

int32_t CCodec_JpegDecoder::GetInputBytesConsumed() const {
  return SaturatingCast<int32_t>(source_.position());
}

bool CCodec_JpegDecoder::ApplyDecodeOption() {
  const J_COLOR_SPACE space = decompressor_.jpeg_color_space;
  if (space != JCS_GRAYSCALE && space != JCS_RGB && space != JCS_YCbCr) return false;
  gray_output_ = true;
  components_ = 1;
  UpdatePitch();
  FreeLineCache();
  next_line_ = kRestartNeeded;
  return true;
}

bool CCodec_JpegDecoder::RestartDecoding() {
  if (!std::exchange(at_first_scan_, false) && !ReadHeader()) return false;
  // Reading the header resets the scale, so a change from 2 to 4 gives 4, not 8.
  decompressor_.scale_denom *= down_scale_;
  if (gray_output_) decompressor_.out_color_space = JCS_GRAYSCALE;
  // ReadRow is given no length, and row_ keeps its size from Create, so a longer output row is
  // refused here.
  return decompressor_.Start() &&
         size_t{decompressor_.output_width} * decompressor_.output_components <= row_.size();
}

const uint8_t* CCodec_JpegDecoder::DecodeNextLine() {
  return decompressor_.ReadRow(row_.data()) ? row_.data() : nullptr;
}

void CCodec_JpegDecoder::OnTargetSizeChanged(int32_t width, int32_t height) {
  if (int64_t{source_width_} * source_height_ <= kMaxPixelsKeptWhole) return;
  // For 2000 x 1500 shown at 300 x 200 the ratios are 6 and 7; the smaller rounds down to 4,
  // giving 500 x 375, which still covers the target. A target larger than the image gives 0,
  // clamped to 1.
  const int32_t ratio = std::min(source_width_ / width, source_height_ / height);
  const auto factor =
      static_cast<int32_t>(std::bit_floor<uint32_t>(std::clamp(ratio, 1, kMaxDownScale)));
  if (std::exchange(down_scale_, factor) != factor) next_line_ = kRestartNeeded;
  output_width_ = CeilDiv(source_width_, factor);
  output_height_ = CeilDiv(source_height_, factor);
  UpdatePitch();
}
