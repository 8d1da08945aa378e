// The W and W2 arrays of a CID font (ISO 32000-1, 9.7.4.3).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "pdf/shared_cache.h"

class CPDF_Array;
class CPDF_Document;

class PDF_CIDWidths : public CKV_Object {
 public:
  // W uses the first value alone; W2 has the vertical advance, then the origin's x and y.
  using Values = std::array<int32_t, 3>;

  bool empty() const { return ranges_.empty(); }
  void Clear();

  // False when memory is short, or when there are far more ranges than CIDs.
  [[nodiscard]] bool Append(int32_t first_cid, int32_t last_cid, const Values& values);

  // The values of the first range that holds the CID, or null.
  const Values* Find(uint16_t cid) const;

 private:
  struct Range {
    int32_t first;
    int32_t last;
    Values values;
  };

  HeapVector<Range> ranges_;
  bool ordered_ = true;  // ascending and without overlaps, as in nearly every font
};

// `group_size` is 1 for W and 3 for W2. An array out of place ends the list.
void PDF_ParseCIDWidths(const CPDF_Array& array, PDF_CIDWidths& widths, size_t group_size);

// The same, parsed once for each array of the document that it lies in, so that the fonts that
// share a descendant or its arrays share their widths. Null when memory is short.
PDF_Shared<PDF_CIDWidths> PDF_LoadCIDWidths(CPDF_Document* document, const CPDF_Array& array,
                                            size_t group_size);

// The values of a shared list, which may be null.
inline const PDF_CIDWidths::Values* PDF_FindCIDWidths(const PDF_Shared<PDF_CIDWidths>& widths,
                                                      uint16_t cid) {
  return widths ? widths->Find(cid) : nullptr;
}
