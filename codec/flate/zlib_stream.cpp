#include "codec/flate/zlib_stream.h"

#include <algorithm>

#include "core/memory/memory.h"

namespace {

z_stream* CreateStream(alloc_func alloc, free_func free, int (*initialise)(z_stream*)) {
  auto* stream = static_cast<z_stream*>(alloc(nullptr, 1, sizeof(z_stream)));
  if (!stream) return nullptr;
  *stream = {};
  stream->zalloc = alloc;
  stream->zfree = free;
  if (initialise(stream) == Z_OK) return stream;
  free(nullptr, stream);
  return nullptr;
}

void DestroyStream(z_stream* stream, int (*end)(z_stream*)) {
  if (!stream) return;
  end(stream);
  stream->zfree(nullptr, stream);
}

}  // namespace

void* KV_FlateAlloc(void* /*opaque*/, uint32_t items, uint32_t size) {
  return KV_AllocArray(items, size, 0);
}

void KV_FlateFree(void* /*opaque*/, void* block) { KV_Free(block, 0); }

z_stream* Codec_CreateInflateStream(alloc_func alloc, free_func free) {
  return CreateStream(alloc, free, [](z_stream* stream) { return inflateInit(stream); });
}

z_stream* Codec_CreateDeflateStream(alloc_func alloc, free_func free) {
  return CreateStream(alloc, free,
                      [](z_stream* stream) { return deflateInit(stream, Z_DEFAULT_COMPRESSION); });
}

void Codec_DestroyInflateStream(z_stream* stream) { DestroyStream(stream, inflateEnd); }

void Codec_DestroyDeflateStream(z_stream* stream) { DestroyStream(stream, deflateEnd); }

void Codec_SetStreamInput(z_stream* stream, const uint8_t* data, uint32_t size) {
  stream->next_in = const_cast<uint8_t*>(data);
  stream->avail_in = size;
}

int Codec_InflateStep(z_stream* stream, uint8_t* output, uint32_t size) {
  stream->next_out = output;
  stream->avail_out = size;
  const int status = inflate(stream, Z_SYNC_FLUSH);
  std::fill_n(stream->next_out, stream->avail_out, 0);
  return status;
}

int Codec_DeflateStep(z_stream* stream, uint8_t* output, int32_t* size, bool finish) {
  const auto room = static_cast<uint32_t>(std::max(*size, 0));
  stream->next_out = output;
  stream->avail_out = room;
  const int status = deflate(stream, finish ? Z_FINISH : Z_NO_FLUSH);
  *size = static_cast<int32_t>(room - stream->avail_out);
  return status;
}

int Codec_CompressBuffer(uint8_t* dest, uint32_t* dest_size, const uint8_t* src,
                         uint32_t src_size) {
  uLongf size = *dest_size;
  const int status = compress(dest, &size, src, src_size);
  *dest_size = static_cast<uint32_t>(size);
  return status;
}
