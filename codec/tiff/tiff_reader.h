// Reads the pixels of a TIFF file's current directory.

#pragma once

#include "codec/tiff/tiff_context.h"
#include "graphics/dib/dib_bitmap.h"

namespace tiff_io {

// Of the frame named last.
bool ReadFrame(CCodec_TiffContext& context, CKV_DIBitmap& bitmap);

// For a 32-bit bitmap of the frame's size.
bool ReadArgb(CCodec_TiffContext& context, CKV_DIBitmap& bitmap);

}  // namespace tiff_io
