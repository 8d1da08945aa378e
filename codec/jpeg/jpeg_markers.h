// What the application markers carry: Exif and XMP in APP1, an ICC profile in APP2, and in APP3 our
// own record of the author and the time.

#pragma once

#include <cstdint>
#include <span>

#include "codec/image_attributes.h"
#include "codec/jpeg/jpeg_library.h"
#include "core/memory/heap_array.h"

namespace jpeg {

// These come before the header is read.
bool SaveAttributeMarkers(Decompressor& decompressor);
bool SaveIccMarkers(Decompressor& decompressor);

void ReadAttributes(const Decompressor& decompressor, CCodec_ImageAttributes& attributes);

// Empty when there is no profile, or when its chunks do not add up.
HeapArray<uint8_t> Codec_JpegReadIccProfile(const Decompressor& decompressor);

// These follow jpeg_start_compress, and may raise the library's errors.
void WriteIccProfile(j_compress_ptr record, std::span<const uint8_t> profile);
void WriteAttributes(j_compress_ptr record, const CCodec_ImageAttributes& attributes);

}  // namespace jpeg
