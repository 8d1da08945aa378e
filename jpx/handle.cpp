/*
 * Opens and closes a decoding session. JpxLib_StartDecompress builds an allocator, a handle in
 * memory from that allocator and an input stream, then reads all headers, and hands the handle out
 * only if every stage succeeded. JpxLib_EndDecompress takes these down again and also serves as
 * the cleanup for a failed start. Failures of the free callback collect in the allocator until
 * jpx::FinishCall fetches them.
 */
#include "jpx/handle.h"

#include <memory>
#include <utility>

#include "jpx/dequantisation.h"

namespace {

// A tile row of 32-bit samples, and three more for the component transform. The rows actually made
// are only as wide as the region.
uint64_t JpxLib_ComputeRowBufferSize(const JpxLib_Codestream& codestream) {
  // A width of 6 needs 4 * 9 = 36 bytes, which is rounded up to 40 to keep the row a multiple of
  // 8.
  const uint64_t row = 8 * CeilDiv<uint64_t>(4 * (codestream.first_tile.x.size() + 3), 8);
  return codestream.style.component_transform ? row * (1 + jpx::kTransformedComponents) : row;
}

int32_t ReadHeaders(JpxLib_Handle& handle) {
  JpxLib_Codestream& codestream = handle.codestream;
  JpxLib_ImageInfo& info = handle.info;
  int max_components = 0;
  // The count is fetched ahead of the real parsing because both the box reader and the main header
  // reader take it as an argument.
  if (const int32_t error = JpxLib_PeekComponentCount(handle.stream, max_components)) return error;
  uint64_t position = 0;
  if (const int32_t error = JpxLib_ReadFileStart(handle.stream, max_components, info, position))
    return error;
  if (const int32_t error = JpxLib_ReadMainHeader(handle.stream, position, max_components,
                                                  codestream, handle.comments)) {
    return error;
  }
  const bool transformed = codestream.style.component_transform;
  // A bare codestream has no colour box, so the space is inferred from whether the component
  // transform is used.
  if (info.kind == JpxLib_FileKind::kCodestream)
    info.colour.space = transformed ? JpxLib_ColorSpace::kSrgb : JpxLib_ColorSpace::kGrey;
  if (const int32_t error = JpxLib_MapChannels(*handle.allocator, info,
                                               codestream.components.size(), handle.channels)) {
    return error;
  }
  if (transformed) {
    if (const int32_t error =
            jpx::CheckComponentTransform(codestream.components, codestream.styles))
      return error;
  }
  // Band setup looks at the tile's own style, not the codestream's, so each tile needs this copy.
  for (JpxLib_Tile& tile : codestream.tiles) tile.style = codestream.style;
  // Worked out once for the tiles that keep these styles.
  if (const int32_t error =
          codestream.magnitude_bits.Resize(*handle.allocator, codestream.styles.size()))
    return error;
  for (size_t c = 0; c < codestream.styles.size(); ++c) {
    const jpx::ComponentStyle& style = codestream.styles[c];
    codestream.magnitude_bits[c] = JpxLib_MaxBandBitPlanes(style.quantization, style.coding.levels);
  }
  // An oversized row is refused while opening, before any tile is decoded.
  return JpxLib_ComputeRowBufferSize(codestream) <= kJpxMaxBlockSize ? kJpxOk : kJpxBadTileGeometry;
}

JpxLib_Handle* JpxLib_CreateHandle(JpxLib_Allocator& allocator) {
  void* memory = JpxLib_Alloc(allocator, sizeof(JpxLib_Handle));
  if (!memory) return nullptr;
  // The object lives in the allocator's memory, so it must be ended by std::destroy_at and
  // JpxLib_Free, not by delete.
  auto* handle = new (memory) JpxLib_Handle;
  handle->allocator = &allocator;
  return handle;
}

}  // namespace

int32_t JpxLib_CheckHandle(const JpxLib_Handle* handle) {
  return handle && handle->tag == JpxLib_Handle::kTag ? kJpxOk : kJpxBadHandle;
}

// The stored code is cleared as it is read, so it is reported at most once, and it is dropped if
// `result` is already a failure.
int32_t jpx::FinishCall(JpxLib_Handle& handle, int32_t result) {
  const int32_t free_result = std::exchange(handle.allocator->free_result, kJpxOk);
  return result != kJpxOk ? result : free_result;
}

int32_t JpxLib_StartDecompress(JpxLib_Handle** out, JpxLib_AllocFn alloc, void* alloc_user,
                               JpxLib_FreeFn free, void* free_user, JpxLib_ReadFn read,
                               void* read_user) {
  if (!out) return kJpxNullPointer;
  *out = nullptr;
  if (!read) return kJpxNoReadCallback;
  JpxLib_Allocator* allocator = nullptr;
  if (const int32_t error = JpxLib_AllocatorCreate(&allocator, alloc, alloc_user, free, free_user))
    return error;
  JpxLib_Handle* handle = JpxLib_CreateHandle(*allocator);
  // There is no handle to end yet, so the allocator is released directly. Later failures leave
  // both to JpxLib_EndDecompress.
  if (!handle) {
    JpxLib_AllocatorRelease(allocator);
    return kJpxOutOfMemory;
  }
  int32_t result = JpxLib_StreamCreate(handle->stream, *allocator, {read, read_user},
                                       JpxLib_StreamMode::kMemoryBlocks, kJpxInputBlockSize);
  if (result == kJpxOk) result = jpx::FinishCall(*handle, ReadHeaders(*handle));
  if (result == kJpxOk) {
    *out = handle;
  } else {
    // The return value is ignored so that the caller gets the error that stopped the opening.
    JpxLib_EndDecompress(handle);
  }
  return result;
}

int32_t JpxLib_EndDecompress(JpxLib_Handle* handle) {
  if (const int32_t error = JpxLib_CheckHandle(handle)) return error;
  // The pointer is copied out because the handle's members cannot be read once it is destroyed.
  JpxLib_Allocator* allocator = handle->allocator;
  // Volatile, because a store into an object that is about to die would be optimised away.
  static_cast<volatile int32_t&>(handle->tag) = 0;
  // The members go first, while the allocator that supplied their memory still exists; then the
  // block itself, and the allocator last.
  std::destroy_at(handle);
  JpxLib_Free(*allocator, handle);
  return JpxLib_AllocatorRelease(allocator);
}
