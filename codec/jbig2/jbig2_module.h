// The door to the JBIG2 decoder (ITU-T T.88), which decodes the first page of a stand-alone file
// or of a stream embedded in a PDF. This header needs only core.
#pragma once

#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "core/pause.h"
#include "core/streams/stream.h"

class CJBig2_GlobalSymbolCache;
struct CCodec_Jbig2DecodeState;

enum class JBig2_DecodeStatus : int32_t {
  kFailed = -1,
  kNotStarted = 0,
  kDecoding = 2,
  kPaused = 3,
  kFinished = 4,
  kOutOfMemory = 5,  // for the copy of a file
  kNoState = 10,
};

// The segments of a JBIG2Decode stream and of its globals, which may be empty.
struct JBig2_EmbeddedStream {
  std::span<const uint8_t> data;
  std::span<const uint8_t> globals = {};
  // Tells one document's globals apart in the cache; those of key 0 are never found there.
  int32_t global_key = 0;
};

// `pitch` x `height` bytes, top row first and most significant bit first.
struct JBig2_PageBuffer {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  uint8_t* data = nullptr;
};

// The file forms allocate the page, with 1 for black; the caller frees its data with KV_Free. The
// embedded forms fill the caller's buffer, of any alignment, with 1 for white; after a failure it
// holds part of the page, with 1 for black.
class ICodec_Jbig2Module : public CKV_Object {
 public:
  virtual ~ICodec_Jbig2Module() = default;

  virtual bool DecodeFile(IKV_FileRead* file, JBig2_PageBuffer& page) = 0;
  virtual bool Decode(const JBig2_EmbeddedStream& stream, const JBig2_PageBuffer& page) = 0;

  // A progressive decode is one start, then ContinueDecode while the status is kPaused.
  virtual CCodec_Jbig2DecodeState* CreateDecodeState() = 0;

  // With kPaused the caller has the page already, and must keep it while decoding goes on. A page
  // of unknown height moves as it grows, so it is decoded without a pause.
  virtual JBig2_DecodeStatus StartDecodeFile(CCodec_Jbig2DecodeState* state, IKV_FileRead* file,
                                             JBig2_PageBuffer& page, IKV_Pause* pause) = 0;

  // The stream's bytes and the page must outlive the state. `cache` is the document's slot, null at
  // first; its owner deletes what it holds (jbig2/global_symbol_cache.h) before this module goes,
  // and runs one decode on it at a time. `caller_value` is only kept.
  virtual JBig2_DecodeStatus StartDecode(CCodec_Jbig2DecodeState* state,
                                         CJBig2_GlobalSymbolCache*& cache,
                                         const JBig2_EmbeddedStream& stream,
                                         const JBig2_PageBuffer& page, IKV_Pause* pause,
                                         void* caller_value = nullptr) = 0;

  virtual JBig2_DecodeStatus ContinueDecode(CCodec_Jbig2DecodeState* state, IKV_Pause* pause) = 0;

  // Copies of the segments as they were stored: the one that belongs to no page, if any, and all.
  // Only for sequential data with at most one such segment whose decode finished in its start
  // call; otherwise false, with both empty.
  virtual bool CollectSegmentData(CCodec_Jbig2DecodeState* state, HeapArray<uint8_t>& first,
                                  HeapArray<uint8_t>& all) = 0;

  // Ignores null.
  virtual void DestroyDecodeState(CCodec_Jbig2DecodeState* state) = 0;
};
