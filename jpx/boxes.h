// The walk through the boxes of a file, up to its codestream.
#pragma once

#include <cstdint>

#include "jpx/image_info.h"
#include "jpx/stream.h"

// The number of components that the image header box, or else SIZ, announces.
int32_t JpxLib_PeekComponentCount(JpxLib_Stream& stream, int& count);

// Tells a raw codestream from a file, reads the file's boxes and finds where the codestream begins.
int32_t JpxLib_ReadFileStart(JpxLib_Stream& stream, int components, JpxLib_ImageInfo& info,
                             uint64_t& codestream_position);
