// The interface of the SIMD compositors. An object composites rows of one kind: Init once, then for
// each row its set-up operation, Run and its output operation, with the same destination rows.
//
// An operation that does not belong to the object's kind answers false and changes nothing. Rows
// hold at least the width given to Init, and stay valid from set-up to output; a null clip or alpha
// row means that there is none. One thread drives an object at a time.

#pragma once

#include <cstdint>

#include "core/memory/memory.h"
#include "graphics/blend_type.h"

class CKVHAL_SIMDContext : public CKV_Object {
 public:
  virtual ~CKVHAL_SIMDContext() = default;

  // Makes the only allocation. Where the kind leaves a pixel size open, it is 3 or 4 bytes. After a
  // failure the object refuses every row.
  virtual bool Init(KV_BlendType /*blend*/, int32_t /*width*/, int32_t /*src_bytes*/,
                    int32_t /*dest_bytes*/, void* /*transform*/) {
    return false;
  }
  virtual bool Release() { return false; }

  // `color` is 3 bytes in the destination's order. `flag` has no effect.
  virtual bool SetupCompositeRect(const uint8_t* /*color*/, uint8_t* /*dest*/,
                                  uint8_t* /*dest_alpha*/, bool /*has_alpha*/, uint8_t /*flag*/,
                                  int32_t /*alpha*/) {
    return false;
  }
  virtual bool SetupMaskRow(const uint8_t* /*mask*/, uint8_t* /*dest*/, const uint8_t* /*clip*/,
                            uint8_t* /*dest_alpha*/, int32_t /*gray*/, int32_t /*alpha*/,
                            int32_t /*bit_offset*/, int32_t /*red*/, int32_t /*green*/,
                            int32_t /*blue*/) {
    return false;
  }
  virtual bool SetupPaletteRow(const uint8_t* /*src*/, uint8_t* /*dest*/, const uint8_t* /*clip*/,
                               uint8_t* /*dest_alpha*/, const uint8_t* /*src_alpha*/,
                               const uint32_t* /*palette*/, int32_t /*bit_offset*/) {
    return false;
  }
  virtual bool SetupPaletteToGrayRow(const uint8_t* /*src*/, uint8_t* /*dest*/,
                                     const uint8_t* /*clip*/, uint8_t* /*dest_alpha*/,
                                     const uint8_t* /*src_alpha*/, const uint8_t* /*grays*/,
                                     int32_t /*bit_offset*/) {
    return false;
  }
  // A null palette runs from black to white.
  virtual bool SetupPaletteRowRgbByteOrder(const uint8_t* /*src*/, uint8_t* /*dest*/,
                                           const uint8_t* /*clip*/, const uint32_t* /*palette*/,
                                           int32_t /*bit_offset*/) {
    return false;
  }
  virtual bool SetupArgbRow(const uint8_t* /*src*/, uint8_t* /*dest*/, const uint8_t* /*clip*/,
                            uint8_t* /*dest_alpha*/, const uint8_t* /*src_alpha*/) {
    return false;
  }
  virtual bool SetupArgbToRgbRow(const uint8_t* /*src*/, uint8_t* /*dest*/, const uint8_t* /*clip*/,
                                 const uint8_t* /*src_alpha*/) {
    return false;
  }
  virtual bool SetupRgbToArgbRow(const uint8_t* /*src*/, uint8_t* /*dest*/, const uint8_t* /*clip*/,
                                 uint8_t* /*dest_alpha*/) {
    return false;
  }
  virtual bool SetupRowWithClip(const uint8_t* /*src*/, uint8_t* /*dest*/,
                                const uint8_t* /*clip*/) {
    return false;
  }
  virtual bool SetupRow(const uint8_t* /*src*/, uint8_t* /*dest*/) { return false; }
  virtual bool SetupRgbToMaskRow(uint8_t* /*dest*/, const uint8_t* /*clip*/) { return false; }

  // No kind implements these two.
  virtual bool SetupReserved1() { return false; }
  virtual bool SetupReserved2() { return false; }

  virtual bool OutputRowWithAlpha(uint8_t* /*dest*/, uint8_t* /*dest_alpha*/) { return false; }
  virtual bool OutputRow(uint8_t* /*dest*/) { return false; }

  // False, with the destination unchanged, when there is no kernel for the blend type.
  virtual bool Run() = 0;
};
