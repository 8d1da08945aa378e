// ASCII base-85 text, decoded and encoded in one call.

#pragma once

#include <cstdint>

#include "core/memory/memory.h"

// Both fail on an empty source. The caller frees `*out` with KV_Free.
class ICodec_ASCII85Module : public CKV_Object {
 public:
  virtual ~ICodec_ASCII85Module() = default;

  // Also fails on a syntax error and on an empty result. The end marker may be missing.
  virtual bool Decode(const uint8_t* src, uint32_t size, uint8_t** out, uint32_t* out_size) = 0;

  // One line, whose last group is never the short form "z".
  virtual bool Encode(const uint8_t* src, uint32_t size, uint8_t** out, uint32_t* out_size) = 0;
};

class CCodec_ASCII85Module final : public ICodec_ASCII85Module {
 public:
  bool Decode(const uint8_t* src, uint32_t size, uint8_t** out, uint32_t* out_size) override;
  bool Encode(const uint8_t* src, uint32_t size, uint8_t** out, uint32_t* out_size) override;
};
