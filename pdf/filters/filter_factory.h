// Makes the progressive filters that a stream asks for. Both functions append to `chain`, which may
// be null. They answer false, and the chain is then of no use, when parameters are refused or
// memory runs out.
#pragma once

#include <cstdint>
#include <memory>

#include "core/strings/string_view.h"
#include "pdf/filters/data_filter.h"

class CPDF_Dictionary;

// Only the first four bytes of the name count, and an unknown name adds nothing. `parameters` may
// be null; the width and height stand in for a fax filter's columns and rows that are 0.
[[nodiscard]] bool PDF_CreateFilterByName(CKV_ByteStringView name,
                                          const CPDF_Dictionary* parameters, int32_t width,
                                          int32_t height, std::unique_ptr<CKV_DataFilter>& chain);

// The filters of the dictionary's Filter entry, in order.
[[nodiscard]] bool PDF_CreateDecodeFilters(const CPDF_Dictionary& dictionary,
                                           std::unique_ptr<CKV_DataFilter>& chain);
