// The Filter and DecodeParms entries of a stream's dictionary, read as one list.
#pragma once

#include <cstddef>

#include "pdf/objects/objects.h"

namespace pdf {

// No file needs more filters. Each may decode up to the bound of the stream's encoded bytes, so
// the work of a chain grows with its length.
inline constexpr size_t kMaxFilters = 64;

class FilterList {
 public:
  explicit FilterList(const CPDF_Dictionary& dictionary)
      : filter_(dictionary.GetElementValue("Filter")),
        names_(PDF_Cast<CPDF_Array>(filter_)),
        parameters_(dictionary.GetElementValue("DecodeParms")) {
    if (PDF_Cast<CPDF_Null>(filter_)) filter_ = nullptr;
  }

  // Whether Filter is absent, a name or an array.
  bool IsWellFormed() const { return !filter_ || names_ || PDF_Cast<CPDF_Name>(filter_); }

  size_t size() const { return names_ ? names_->size() : filter_ ? 1 : 0; }

  // Empty for an entry that is neither name nor string.
  CKV_ByteStringView NameAt(size_t index) const {
    return names_ ? names_->GetStringViewAt(index) : filter_->GetStringView();
  }

  // A lone dictionary serves a lone filter, in an array or not (ISO 32000-1, Table 5).
  const CPDF_Dictionary* ParametersAt(size_t index) const {
    const auto* list = PDF_Cast<CPDF_Array>(parameters_);
    if (names_ && list) return list->GetDictAt(index);
    return parameters_ && size() == 1 ? parameters_->GetDict() : nullptr;
  }

 private:
  const CPDF_Object* filter_;
  const CPDF_Array* const names_;
  const CPDF_Object* const parameters_;
};

}  // namespace pdf
