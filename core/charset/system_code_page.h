// The platform's converter for its default code page.
#pragma once

#include <cstdint>

#include "core/strings/string_view.h"

namespace core {

// Both answer the length of the result, or 0 on failure. With no room they only measure it.
int32_t ConvertWithSystemCodePage(CKV_ByteStringView bytes, char16_t* output, int32_t room);
int32_t ConvertWithSystemCodePage(CKV_WideStringView text, char* output, int32_t room);

}  // namespace core
