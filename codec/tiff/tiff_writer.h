// Writes a bitmap as the next directory of a TIFF file.

#pragma once

#include <cstdint>
#include <span>

#include "codec/image_attributes.h"
#include "codec/tiff/tiff_context.h"
#include "graphics/dib/dib_source.h"

namespace tiff_io {

// The attributes and the profile are optional. A separate alpha mask is not written.
bool WriteFrame(CCodec_TiffContext& context, const CKV_DIBSource& bitmap,
                const CCodec_ImageAttributes* attributes, std::span<const uint8_t> icc_profile);

}  // namespace tiff_io
