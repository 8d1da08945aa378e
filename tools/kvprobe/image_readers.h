// The readers behind `kvprobe image`, one for each format. Each gives the first frame of a file
// through the format's codec module, or throws a Refusal.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codec/module_manager.h"

namespace kvprobe {

// The most pixels an image may have. Readers refuse a larger one before decoding it where its
// module tells the size first.
inline constexpr uint64_t kMaxPixels = 1 << 27;

// R, G, B and alpha, not premultiplied, top row first.
struct RgbaImage {
  // All bytes start as 255. Refuses a size that is empty or beyond kMaxPixels.
  RgbaImage(uint64_t width, uint64_t height);

  size_t width;
  size_t height;
  std::vector<uint8_t> pixels;
};

RgbaImage ReadJp2(CCodec_ModuleManager& codecs, std::span<const uint8_t> file);
RgbaImage ReadJpeg(CCodec_ModuleManager& codecs, std::span<const uint8_t> file);
RgbaImage ReadPng(CCodec_ModuleManager& codecs, std::span<const uint8_t> file);
RgbaImage ReadGif(CCodec_ModuleManager& codecs, std::span<const uint8_t> file);
RgbaImage ReadBmp(CCodec_ModuleManager& codecs, std::span<const uint8_t> file);
// Reads only what the frame needs, so that its memory does not grow with the frames after it.
RgbaImage ReadTiff(CCodec_ModuleManager& codecs, const std::string& path);
RgbaImage ReadWebp(CCodec_ModuleManager& codecs, std::span<const uint8_t> file);

}  // namespace kvprobe
