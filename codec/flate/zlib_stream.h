// Thin wrappers around zlib's streams, for the Flate module and the PDF Flate filter.

#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>

// zlib's allocation hooks over the core allocator.
void* KV_FlateAlloc(void* opaque, uint32_t items, uint32_t size);
void KV_FlateFree(void* opaque, void* block);

// Null when the stream cannot be allocated or initialised.
z_stream* Codec_CreateInflateStream(alloc_func alloc = KV_FlateAlloc,
                                    free_func free = KV_FlateFree);
z_stream* Codec_CreateDeflateStream(alloc_func alloc = KV_FlateAlloc,
                                    free_func free = KV_FlateFree);

// Both ignore null.
void Codec_DestroyInflateStream(z_stream* stream);
void Codec_DestroyDeflateStream(z_stream* stream);

struct Codec_InflateStreamDeleter {
  void operator()(z_stream* stream) const { Codec_DestroyInflateStream(stream); }
};
using Codec_InflateStreamPtr = std::unique_ptr<z_stream, Codec_InflateStreamDeleter>;

// Sets the next input of a stream of either direction. The bytes are borrowed.
void Codec_SetStreamInput(z_stream* stream, const uint8_t* data, uint32_t size);

// Inflates into `output` and zeroes the part that was not produced. Answers zlib's status.
int Codec_InflateStep(z_stream* stream, uint8_t* output, uint32_t size);

// `*size` is the room in `output`, and receives the bytes produced. Answers zlib's status.
int Codec_DeflateStep(z_stream* stream, uint8_t* output, int32_t* size, bool finish);

// Compresses in one call. `*dest_size` is the room in `dest`, and receives the bytes produced.
// Answers zlib's status.
int Codec_CompressBuffer(uint8_t* dest, uint32_t* dest_size, const uint8_t* src, uint32_t src_size);
