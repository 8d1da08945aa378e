// The two ways in which compressed data reaches the library.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codec/jpeg/jpeg_library.h"

namespace jpeg {

// A whole file, from its first start-of-image marker on. Repairs are laid over the data, which
// belongs to the caller, by handing it to the library in pieces.
class BufferSource : public CountedSource {
 public:
  explicit BufferSource(std::span<const uint8_t> data);

  // Without the repairs.
  std::span<const uint8_t> data() const { return data_; }
  size_t position() const { return static_cast<size_t>(BytesTaken()); }
  void Rewind() { Seek(0); }

  // Makes the last two bytes, which must exist, an end-of-image marker.
  void ForceEndMarker();
  // `offset` lies at least four bytes before the end.
  void ReplaceHeight(size_t offset, uint16_t height);

 private:
  static constexpr size_t kPatchSize = 2;

  struct Patch {
    size_t offset = SIZE_MAX;
    std::array<uint8_t, kPatchSize> bytes = {};
  };

  static boolean FillInput(j_decompress_ptr record);
  static void Codec_JpegSkipInputStrict(j_decompress_ptr record, long count);

  void Seek(size_t position);

  const std::span<const uint8_t> data_;
  Patch height_;
  Patch end_marker_;
  size_t piece_end_ = 0;
};

// Whatever piece the caller gave last; the library suspends at its end.
class PushSource : public CountedSource {
 public:
  PushSource();

  void Input(std::span<const uint8_t> data);

 private:
  static void Codec_JpegSkipInputDeferred(j_decompress_ptr record, long count);

  void SkipPending();

  size_t bytes_to_skip_ = 0;
};

}  // namespace jpeg
