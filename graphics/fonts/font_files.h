// Font files that someone outside offers to the font mapper.
#pragma once

#include <cstdint>

#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"
#include "graphics/fonts/font_engine.h"

class IKV_FileRead;

class IKV_FontEnumerator {
 public:
  virtual ~IKV_FontEnumerator() = default;

  // The mapper looks at the files again when their number changes.
  virtual int32_t CountFiles() = 0;

  // The file stays the enumerator's, and must outlive the mapper.
  virtual IKV_FileRead* GetFontFile(int32_t index) = 0;
};

// One font of such a file.
struct CKV_FontFaceInfo : CKV_Object {
  IKV_FileRead* file = nullptr;
  int32_t face_index = 0;

  CKV_ByteString name;
  HeapVector<CKV_WideString> localized_names;
  uint32_t charset_bits = 0;  // see KV_CharsetToBit
  int32_t weight = 0;
  bool italic = false;
  bool fixed_pitch = false;

  // Opened when the font is first chosen.
  HeapPtr<FT_StreamRec> stream;
  KV_FacePtr face;
};
