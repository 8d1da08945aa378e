/*
 * Decodes still WebP images in steps. Start checks the container and reads the features into a
 * context, GetInfo and ReadScanline work from that context, and Finish frees it. The context only
 * borrows the file's bytes, which are parsed again when the pixels are decoded.
 */
#include "codec/webp/webp_module.h"

#include <webp/decode.h>

#include <algorithm>
#include <memory>
#include <span>

#include "core/byte_reader.h"

struct CCodec_WebpContext : CKV_Object {
  // The stride is that of a row without padding: 10 pixels with alpha take 40 bytes.
  int32_t stride() const { return features.width * components(); }
  int32_t components() const { return features.has_alpha ? 4 : 3; }

  std::span<const uint8_t> file;
  WebPBitstreamFeatures features = {};
};

namespace {

bool IsOneWebpChunk(std::span<const uint8_t> file) {
  ByteReader in(file);
  if (in.U32BE() != FourCC("RIFF")) return false;
  const int64_t chunk_size = in.I32LE().value_or(0);
  // The size is compared with what follows the size field, before the next read moves on. In a
  // file of 100 bytes 92 are left, so a declared 92 or more passes and 91 fails. A size above
  // INT32_MAX reads as negative and fails too.
  return chunk_size >= std::ssize(in.Rest()) && in.U32BE() == FourCC("WEBP");
}

bool ReadFeatures(CCodec_WebpContext& context) {
  return WebPGetFeatures(context.file.data(), context.file.size(), &context.features) ==
             VP8_STATUS_OK &&
         !context.features.has_animation;
}

}  // namespace

CCodec_WebpContext* CCodec_WebpModule::Start(const uint8_t* data, int32_t size) {
  if (!data || size < 0) return nullptr;
  auto context = std::make_unique<CCodec_WebpContext>();
  if (!context) return nullptr;
  context->file = {data, static_cast<size_t>(size)};
  return IsOneWebpChunk(context->file) && ReadFeatures(*context) ? context.release() : nullptr;
}

int32_t CCodec_WebpModule::GetInfo(const CCodec_WebpContext* context, int32_t* width,
                                   int32_t* height, int32_t* components) {
  *width = context->features.width;
  *height = context->features.height;
  return *components = context->components();
}

// libwebp writes the rows straight into the destination, so the image is held only there.
bool CCodec_WebpModule::ReadScanline(const CCodec_WebpContext* context, uint8_t* destination,
                                     int32_t pitch) {
  const int32_t stride = context->stride(), height = context->features.height;
  if (pitch < stride) return false;
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  config.options.use_threads = 1;
  config.output.colorspace = context->features.has_alpha ? MODE_BGRA : MODE_BGR;
  // libwebp neither allocates nor frees the pixels, so there is no output buffer to release
  // afterwards.
  config.output.is_external_memory = 1;
  const size_t size = static_cast<size_t>(pitch) * height;
  config.output.u.RGBA = {destination, pitch, size};
  if (WebPDecode(context->file.data(), context->file.size(), &config) != VP8_STATUS_OK)
    return false;
  // libwebp leaves the padding untouched. With a stride of 9 and a pitch of 12, bytes 9 to 11 of
  // each row are cleared.
  for (uint8_t* row = destination; row != destination + size; row += pitch)
    std::fill(row + stride, row + pitch, 0);
  return true;
}

void CCodec_WebpModule::Finish(CCodec_WebpContext* context) { delete context; }
