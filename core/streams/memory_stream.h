// Streams over memory. They may be shared between threads. Each factory answers null when memory is
// short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/allocator.h"
#include "core/streams/stream.h"

// An empty stream that owns its data: one buffer that a caller can take, or else a list of blocks,
// which grows without copying.
KV_StreamPtr<IKV_MemoryStream> KV_CreateMemoryStream(bool consecutive,
                                                     IKV_Allocator* allocator = nullptr);

// A consecutive stream over `buffer`. With `take_over`, a stream that could be made frees the
// buffer through `allocator`. Without, the buffer must outlive the stream, which writes into it
// while the data fits and moves to a copy of its own when it does not.
KV_StreamPtr<IKV_MemoryStream> KV_CreateMemoryStream(uint8_t* buffer, size_t size, bool take_over,
                                                     IKV_Allocator* allocator = nullptr);

// Reads `data` in place, which must outlive the stream.
KV_StreamPtr<IKV_FileRead> KV_CreateMemoryRead(std::span<const uint8_t> data);
