// The little text handling that registry values, language files and messages need.
#pragma once

#include <cstdint>
#include <optional>

#include "core/strings/wide_string.h"

namespace lang {

struct Split {
  CKV_WideStringView before;
  CKV_WideStringView after;
};

// Cuts the text around the first occurrence of the separator.
std::optional<Split> SplitAt(CKV_WideStringView text, CKV_WideStringView separator);

// White space, an optional sign and digits; 0 without digits. Saturates.
int32_t LeadingInteger(CKV_WideStringView text);

CKV_WideString DecimalText(int64_t number);

// A path that names its drive and folder, "X:\..." or "\\server\...", with either separator.
// Anything else is resolved against the current drive or folder, which outsiders may control.
bool IsFullPath(CKV_WideStringView path);

}  // namespace lang
