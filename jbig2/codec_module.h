// The JBIG2 decoder as a module of the codec layer.
#pragma once

#include "codec/jbig2/jbig2_module.h"
#include "jbig2/memory.h"

// Gives the decoder the core's memory, and drops its messages.
class CPDF_Jbig2Interface : public CKV_Object, public CJBig2_Module {
 public:
  void* Alloc(uint32_t size) override;
  // Both array forms give null when the product of their arguments would not fit in 32 bits.
  void* AllocArray(uint32_t unit_size, uint32_t count) override;
  void* AllocArray2(uint32_t unit_size, uint32_t count, uint32_t count2) override;
  void* Realloc(void* block, uint32_t size) override;
  void Free(void* block) override;
};

// Keeps no progress in itself: that lives in the caller's CCodec_Jbig2DecodeState, so one module
// can have several decodes under way.
class CCodec_Jbig2Module final : public ICodec_Jbig2Module {
 public:
  bool DecodeFile(IKV_FileRead* file, JBig2_PageBuffer& page) override;
  bool Decode(const JBig2_EmbeddedStream& stream, const JBig2_PageBuffer& page) override;
  CCodec_Jbig2DecodeState* CreateDecodeState() override;
  // Reads the whole file before decoding, so `file` is not needed once this returns.
  JBig2_DecodeStatus StartDecodeFile(CCodec_Jbig2DecodeState* state, IKV_FileRead* file,
                                     JBig2_PageBuffer& page, IKV_Pause* pause) override;
  JBig2_DecodeStatus StartDecode(CCodec_Jbig2DecodeState* state, CJBig2_GlobalSymbolCache*& cache,
                                 const JBig2_EmbeddedStream& stream, const JBig2_PageBuffer& page,
                                 IKV_Pause* pause, void* caller_value = nullptr) override;
  // Takes no page: decoding goes on into the buffer given at the start, which has to last until
  // then.
  JBig2_DecodeStatus ContinueDecode(CCodec_Jbig2DecodeState* state, IKV_Pause* pause) override;
  bool CollectSegmentData(CCodec_Jbig2DecodeState* state, HeapArray<uint8_t>& first,
                          HeapArray<uint8_t>& all) override;
  void DestroyDecodeState(CCodec_Jbig2DecodeState* state) override;

 private:
  // `cache` may be null, as it is when Decode calls.
  JBig2_DecodeStatus StartEmbedded(CCodec_Jbig2DecodeState& state, CJBig2_GlobalSymbolCache* cache,
                                   const JBig2_EmbeddedStream& stream, const JBig2_PageBuffer& page,
                                   IKV_Pause* pause);

  // Contexts are created with its address, so the module has to outlive the states that hold one.
  CPDF_Jbig2Interface memory_;
};
