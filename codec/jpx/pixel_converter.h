// From the samples that the JPEG 2000 decoder delivers to 8-bit pixels, in two steps: each
// channel's samples are stored at their place in a row of buffered pixels, and a complete row is
// converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "codec/jpx/jpx_image.h"
#include "core/memory/heap_array.h"
#include "core/memory/heap_vector.h"

namespace codec {

// A buffered sample is unsigned. It has 8 bits, or else the depth and size it was delivered with.
class JpxPixelConverter {
 public:
  // Answers a JpxLib_Error. `pitch` is that of the destination.
  [[nodiscard]] int32_t Init(const CCodec_JpxImage& image, const uint8_t* channel_map,
                             int64_t pitch);

  size_t buffered_pixel_size() const { return places_.size() * type_.size(); }
  // Whether any samples of the component go into the pixels.
  bool Uses(uint32_t component) const;

  void Store(uint32_t component, const uint8_t* samples, size_t count, uint8_t* pixels) const;

  // Converts a buffered row, which it may alter, into a row of the destination.
  void Convert(uint8_t* pixels, uint8_t* destination);

 private:
  uint32_t FirstChannelOf(uint32_t component) const;
  void PlaceRawComponents(const uint8_t* channel_map);
  void PlaceChannels();
  bool ChooseOutput(int64_t pitch);

  template <typename Sample>
  void StoreChannel(uint32_t component, const uint8_t* samples, size_t count, Sample* pixels) const;
  template <typename Sample>
  void StoreColumns(const uint8_t* indices, size_t count, Sample* pixels) const;
  template <typename Sample>
  void YccToRgb(Sample* pixels) const;
  template <typename Sample>
  void Translate(const Sample* pixels, uint8_t* destination);
  template <typename Sample>
  void WriteBytes(const Sample* pixels, uint8_t* destination) const;

  const CCodec_JpxImage* image_ = nullptr;
  const JpxLib_Palette* palette_ = nullptr;  // null when it is not applied
  JpxSampleType type_;                       // of the channels as they are delivered
  HeapArray<uint32_t> places_;               // of each channel in a buffered pixel
  HeapVector<uint32_t> output_places_;       // those that go to the destination, in order
  HeapVector<uint32_t> colour_places_;       // those that go through the profile, in order
  HeapArray<uint16_t> profile_input_;
  HeapArray<uint8_t> profile_output_;
};

}  // namespace codec
