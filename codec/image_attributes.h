// The properties of an image other than its pixels. The caller owns the records; a decoder fills
// in what its format holds, and an encoder writes what its format can.

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/containers/ptr_map.h"
#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "core/strings/byte_string.h"

enum class ResolutionUnit : uint16_t { kNone = 0, kInch = 1, kCentimeter = 2, kMeter = 3 };

inline constexpr uint16_t kExifXResolution = 282;  // float
inline constexpr uint16_t kExifYResolution = 283;  // float
// A ResolutionUnit, which is one less than the value that a file holds.
inline constexpr uint16_t kExifResolutionUnit = 296;

// Holds an image's Exif data. Making sense of the raw bytes is left to the derived class.
class CCodec_ExifData : public CKV_Object {
 public:
  using TagMap = CKV_MapPtrTemplate<uint32_t, HeapPtr<uint8_t[]>>;

  virtual ~CCodec_ExifData() = default;

  // `value` points to an object of the tag's type.
  virtual bool GetTagValue(uint16_t tag, void* value) = 0;

  template <typename T>
  std::optional<T> Find(uint16_t tag) {
    T value{};
    return GetTagValue(tag, &value) ? std::optional(value) : std::nullopt;
  }

  void Clear() {
    raw.Reset();
    private_tags.RemoveAll();
    image_tags.RemoveAll();
  }

  HeapArray<uint8_t> raw;
  TagMap private_tags;  // For the derived class.
  TagMap image_tags;    // The TIFF reader enters a frame's tags here.
};

struct CCodec_ImageAttributes {
  static constexpr int32_t kNoResolution = -1;
  static constexpr size_t kTimeLength = 20;

  bool HasResolution() const { return x_resolution >= 0 && y_resolution >= 0; }

  // Terminated, whatever the field holds.
  std::array<char, kTimeLength + 1> TimeText() const {
    std::array<char, kTimeLength + 1> text = {};
    std::copy_n(time, kTimeLength, text.begin());
    return text;
  }
  void SetTime(std::span<const uint8_t> text) {
    std::ranges::fill(time, '\0');
    std::copy_n(text.begin(), std::min(text.size(), kTimeLength), time);
  }

  int32_t x_resolution = kNoResolution;
  int32_t y_resolution = kNoResolution;
  float aspect_ratio = 0;  // The aspect byte of a GIF's logical screen.
  ResolutionUnit resolution_unit = ResolutionUnit::kNone;
  CKV_ByteString author;
  char time[26] = {};  // Normally "year:month:day hour:minute:second".

  int32_t gif_left = 0;
  int32_t gif_top = 0;
  int32_t bmp_compression = 0;
  int32_t tiff_compression = 0;
  int32_t tiff_compression_options = 0;  // T4Options or T6Options.
  int32_t tiff_fill_order = 0;
  int32_t tiff_jpeg_quality = 0;

  CCodec_ExifData* exif = nullptr;  // Borrowed. Without it, Exif data is passed over.
  CKV_ByteString xmp;
};
