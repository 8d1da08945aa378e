// The core allocator in the shape of the hooks that the push decoders carry.

#pragma once

#include <cstddef>

#include "core/memory/memory.h"

inline void* Codec_AllocBytes(size_t size) { return KV_AllocArray(size, 1); }
inline void Codec_FreeBlock(void* block) { KV_Free(block); }
