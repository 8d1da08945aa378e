// The bodies of the boxes that describe the image. `in` stands at the body and keeps any failure.
#pragma once

#include "jpx/image_info.h"
#include "jpx/stream.h"

// Replaces `chosen` when the box has a higher precedence.
void JpxLib_ReadColr(jpx::FieldReader& in, const jpx::Box& box, int components,
                     jpx::ColourSpec& chosen);
void JpxLib_ReadPclr(jpx::FieldReader& in, jpx::PaletteTable& palette);
void JpxLib_ReadCmap(jpx::FieldReader& in, const jpx::Box& box,
                     jpx::Array<JpxLib_ComponentMapping>& mapping);
void JpxLib_ReadCdef(jpx::FieldReader& in, jpx::Array<JpxLib_ChannelDefinition>& definitions);
void JpxLib_ReadRes(jpx::FieldReader& in, const jpx::Box& box, JpxLib_ImageInfo& info);
void JpxLib_ReadRreq(jpx::FieldReader& in, const jpx::Box& box,
                     JpxLib_ReaderRequirements& requirements);
