#include "codec/webp/webp_module.h"

#include <webp/decode.h>

#include <algorithm>
#include <memory>
#include <span>

#include "core/byte_reader.h"
#include "core/memory/heap_array.h"

struct CCodec_WebpContext : CKV_Object {
  int32_t stride() const { return width * components; }

  int32_t width = 0;
  int32_t height = 0;
  int32_t components = 0;
  HeapArray<uint8_t> pixels;
};

namespace {

bool IsOneWebpChunk(std::span<const uint8_t> file) {
  ByteReader in(file);
  if (in.U32BE() != FourCC("RIFF")) return false;
  const int64_t chunk_size = in.I32LE().value_or(0);
  return chunk_size >= std::ssize(in.Rest()) && in.U32BE() == FourCC("WEBP");
}

bool Decode(std::span<const uint8_t> file, CCodec_WebpContext& image) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config) ||
      WebPGetFeatures(file.data(), file.size(), &config.input) != VP8_STATUS_OK ||
      config.input.has_animation)
    return false;
  image.width = config.input.width;
  image.height = config.input.height;
  image.components = config.input.has_alpha ? 4 : 3;
  if (!image.pixels.AllocateUninitialized(static_cast<size_t>(image.stride()) * image.height))
    return false;

  config.options.use_threads = 1;
  config.output.colorspace = config.input.has_alpha ? MODE_BGRA : MODE_BGR;
  config.output.is_external_memory = 1;
  config.output.u.RGBA = {image.pixels.data(), image.stride(), image.pixels.size()};
  return WebPDecode(file.data(), file.size(), &config) == VP8_STATUS_OK;
}

}  // namespace

CCodec_WebpContext* CCodec_WebpModule::Start(const uint8_t* data, int32_t size) {
  if (!data || size < 0) return nullptr;
  const std::span file(data, static_cast<size_t>(size));
  auto context = std::make_unique<CCodec_WebpContext>();
  return context && IsOneWebpChunk(file) && Decode(file, *context) ? context.release() : nullptr;
}

int32_t CCodec_WebpModule::GetInfo(const CCodec_WebpContext* context, int32_t* width,
                                   int32_t* height, int32_t* components) {
  *width = context->width;
  *height = context->height;
  return *components = context->components;
}

bool CCodec_WebpModule::ReadScanline(const CCodec_WebpContext* context, uint8_t* destination,
                                     int32_t pitch) {
  const int32_t stride = context->stride();
  if (pitch < stride) return false;
  for (const uint8_t* row = context->pixels.begin(); row != context->pixels.end(); row += stride)
    destination = std::fill_n(std::copy_n(row, stride, destination), pitch - stride, 0);
  return true;
}

void CCodec_WebpModule::Finish(CCodec_WebpContext* context) { delete context; }
