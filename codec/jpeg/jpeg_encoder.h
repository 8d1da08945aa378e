// Writes bitmaps as JPEG files.

#pragma once

#include "codec/jpeg/jpeg_module.h"
#include "codec/output_buffer.h"

namespace jpeg {

bool Encode(const CKV_DIBSource& bitmap, const CCodec_JpegEncodeOptions& options,
            IKV_StreamWrite& stream);
// Collects the file in memory; the module's EncodeToBuffer calls HandOver on the buffer only after
// this returns true.
bool Encode(const CKV_DIBSource& bitmap, const CCodec_JpegEncodeOptions& options,
            codec::OutputBuffer& buffer);

}  // namespace jpeg
