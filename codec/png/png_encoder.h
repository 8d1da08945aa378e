// Writes bitmaps as PNG files.

#pragma once

#include <cstdint>
#include <span>

#include "codec/error_text.h"
#include "codec/png/png_module.h"

// `icc_profile` may be empty.
bool Codec_PngEncode(const CKV_DIBSource& bitmap, const CCodec_PngEncodeOptions& options,
                     std::span<const uint8_t> icc_profile, IKV_StreamWrite& stream,
                     codec::ErrorText& error);
