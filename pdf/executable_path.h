// The platform's part in finding data files.
#pragma once

#include "core/strings/byte_string.h"

namespace pdf {

extern const char kPathSeparator;

// The folder of the host's executable, without a last separator and in the system code page. Empty
// when it cannot be learnt.
CKV_ByteString ExecutableFolder();

}  // namespace pdf
