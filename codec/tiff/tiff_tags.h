// What the tags of a TIFF file's current directory tell, apart from its pixels.

#pragma once

#include <cstdint>
#include <span>

#include "codec/image_attributes.h"
#include "codec/tiff/tiff_context.h"

namespace tiff_io {

void ReadAttributes(TIFF* file, CCodec_ImageAttributes& attributes);

std::span<const uint8_t> IccProfile(TIFF* file);

// Through how many pointers TIFFGetField writes.
int ValueCount(TIFF* file, uint32_t tag);

}  // namespace tiff_io
