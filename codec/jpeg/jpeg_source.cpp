/*
 * Feeds compressed JPEG data to the library, either from one whole buffer or from pieces pushed in
 * as they arrive. In a BufferSource, Seek hands out one contiguous piece at a time, of the
 * caller's data or of a two-byte patch, and FillInput goes on where that piece ended. A PushSource
 * suspends when its piece runs out and carries an unfinished skip over to the next Input.
 */
#include "codec/jpeg/jpeg_source.h"

#include <algorithm>

#include "core/numeric.h"

namespace jpeg {
namespace {

constexpr std::array<uint8_t, 2> kStartOfImage = {0xFF, 0xD8};
constexpr std::array<uint8_t, 2> kEndOfImage = {0xFF, JPEG_EOI};

std::span<const uint8_t> FromStartOfImage(std::span<const uint8_t> data) {
  const auto marker =
      std::search(data.begin(), data.end(), kStartOfImage.begin(), kStartOfImage.end());
  return marker == data.end() ? data : data.subspan(marker - data.begin());
}

void DoNothing(j_decompress_ptr) {}

}  // namespace

BufferSource::BufferSource(std::span<const uint8_t> data) : data_(FromStartOfImage(data)) {
  init_source = term_source = DoNothing;
  fill_input_buffer = FillInput;
  skip_input_data = Codec_JpegSkipInputStrict;
  resync_to_restart = [](j_decompress_ptr, int) -> boolean { return FALSE; };
}

void BufferSource::ForceEndMarker() {
  if (!std::ranges::equal(data_.last(kPatchSize), kEndOfImage))
    end_marker_ = {data_.size() - kPatchSize, kEndOfImage};
}

void BufferSource::ReplaceHeight(size_t offset, uint16_t height) {
  height_.offset = offset;
  StoreBE<uint16_t>(height_.bytes.data(), height);
}

// With 100 bytes, a height patch at 40 and an end patch at 98, the pieces are 0-39, 40-41 from the
// patch, 42-97, and 98-99 from the patch. An unset patch has the offset SIZE_MAX and so cuts
// nothing. A patch set later does not change the piece already handed out.
void BufferSource::Seek(size_t position) {
  const uint8_t* start = data_.data() + position;
  piece_end_ = data_.size();
  for (const Patch* patch : {&end_marker_, &height_}) {
    if (position < patch->offset) {
      piece_end_ = std::min(piece_end_, patch->offset);
    } else if (position < patch->offset + kPatchSize) {
      start = &patch->bytes[position - patch->offset];
      piece_end_ = patch->offset + kPatchSize;
    }
  }
  SetBuffer(start, piece_end_ - position, position);
}

boolean BufferSource::FillInput(j_decompress_ptr record) {
  auto& self = *static_cast<BufferSource*>(record->src);
  if (self.piece_end_ == self.data_.size()) return FALSE;
  self.Seek(self.piece_end_);
  return TRUE;
}

void BufferSource::Codec_JpegSkipInputStrict(j_decompress_ptr record, long count) {
  auto& self = *static_cast<BufferSource*>(record->src);
  const size_t target = self.position() + SaturatingCast<uint32_t>(count);
  // Landing exactly on the end is allowed: it leaves an empty piece, and the next FillInput
  // returns FALSE.
  if (target > self.data_.size()) Raise(record, JERR_INPUT_EOF);
  self.Seek(target);
}

PushSource::PushSource() {
  init_source = term_source = DoNothing;
  fill_input_buffer = [](j_decompress_ptr) -> boolean { return FALSE; };
  skip_input_data = Codec_JpegSkipInputDeferred;
  resync_to_restart = jpeg_resync_to_restart;
}

// The caller passes the bytes that the library left first, so the new ones start where it stopped.
void PushSource::Input(std::span<const uint8_t> data) {
  SetBuffer(data.data(), data.size(), BytesTaken());
  SkipPending();
}

void PushSource::Codec_JpegSkipInputDeferred(j_decompress_ptr record, long count) {
  auto& self = *static_cast<PushSource*>(record->src);
  self.bytes_to_skip_ += SaturatingCast<uint32_t>(count);
  self.SkipPending();
}

// A skip of 1000 with 300 bytes buffered takes those 300 and leaves 700 for the following Inputs.
void PushSource::SkipPending() {
  const size_t count = std::min(bytes_to_skip_, bytes_in_buffer);
  next_input_byte += count;
  bytes_in_buffer -= count;
  bytes_to_skip_ -= count;
}

}  // namespace jpeg
