/*
 * Turns the flat W or W2 array into a list of CID ranges with their values and finds the values of
 * a CID in it. PDF_ParseCIDWidths reads through Elements, whose position advances with every
 * element taken, and leaves the rest of each entry to AppendList or AppendRange. Both end in
 * Append, which notes whether the ranges still ascend, and Find picks its search by that note. A
 * malformed entry or a full list stops the parsing, but the ranges read so far stay in use.
 * PDF_LoadCIDWidths puts the document's cache in front of the parser.
 */
#include "pdf/font/cid_widths.h"

#include <optional>

#include "pdf/cmap/range_search.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/objects.h"

namespace {

// One long array, referred to again and again, can make any number of ranges.
constexpr size_t kMaxRanges = 1 << 18;

// The elements of an array, less the null ones.
class Elements {
 public:
  explicit Elements(const CPDF_Array& array) : array_(array) {}

  // Null at the end.
  const CPDF_Object* Next() {
    while (index_ < array_.size()) {
      const CPDF_Object* element = array_.GetDirectAt(index_++);
      if (element && element->type() != PDF_ObjectType::kNull) return element;
    }
    return nullptr;
  }

  std::optional<int32_t> NextInteger() {
    // The element is used up even when it turns out to be an array and the answer is empty.
    const CPDF_Object* element = Next();
    if (!element || element->type() == PDF_ObjectType::kArray) return std::nullopt;
    return element->GetInteger();
  }

 private:
  const CPDF_Array& array_;
  size_t index_ = 0;
};

// "c [w1 w2 ...]"
bool AppendList(int32_t cid, const CPDF_Array& list, size_t group_size, PDF_CIDWidths& widths) {
  // Each group belongs to the next CID: with a group size of 1, "10 [500 600]" gives 500 to CID 10
  // and 600 to CID 11. The saturating step keeps a huge first CID from overflowing.
  for (size_t start = 0; start < list.size(); start += group_size, cid = SaturatingAdd(cid, 1)) {
    PDF_CIDWidths::Values values = {};
    for (size_t i = 0; i < group_size; ++i) values[i] = list.GetIntegerAt(start + i);
    if (!widths.Append(cid, cid, values)) return false;
  }
  return true;
}

// "first last w"
bool AppendRange(int32_t first, int32_t last, Elements& elements, size_t group_size,
                 PDF_CIDWidths& widths) {
  PDF_CIDWidths::Values values = {};
  for (size_t i = 0; i < group_size; ++i) {
    const std::optional<int32_t> value = elements.NextInteger();
    if (!value) return false;
    values[i] = *value;
  }
  return widths.Append(first, last, values);
}

}  // namespace

void PDF_CIDWidths::Clear() { *this = {}; }

bool PDF_CIDWidths::Append(int32_t first_cid, int32_t last_cid, const Values& values) {
  // A reversed range, or one that starts at or before the end of the last, spoils the order for
  // good; 5 to 9 followed by 9 to 12 is enough. Only Clear restores it.
  if (first_cid > last_cid || (!empty() && first_cid <= ranges_.back().last)) ordered_ = false;
  return ranges_.size() < kMaxRanges && ranges_.Append({first_cid, last_cid, values});
}

const PDF_CIDWidths::Values* PDF_CIDWidths::Find(uint16_t cid) const {
  const auto compare = [](const Range& range, uint32_t key) {
    return pdf::CompareRange(range.first, range.last, key);
  };
  // FindRange needs ascending ranges, of which at most one can hold the CID. Otherwise the list is
  // walked from the front, so that the earliest range wins. The pointer returned leads into
  // ranges_ and does not outlast a change to the list.
  if (ordered_) {
    const Range* range = pdf::FindRange(ranges_.span(), cid, compare);
    return range ? &range->values : nullptr;
  }
  for (const Range& range : ranges_) {
    if (std::is_eq(compare(range, cid))) return &range.values;
  }
  return nullptr;
}

void PDF_ParseCIDWidths(const CPDF_Array& array, PDF_CIDWidths& widths, size_t group_size) {
  widths.Clear();
  for (Elements elements(array); const std::optional<int32_t> first = elements.NextInteger();) {
    const CPDF_Object* second = elements.Next();
    if (!second) return;
    // The second element tells the two forms apart: an array is a list of widths from the first
    // CID on, anything else is the last CID of a range.
    const auto* list = PDF_Cast<CPDF_Array>(second);
    if (list ? !AppendList(*first, *list, group_size, widths)
             : !AppendRange(*first, second->GetInteger(), elements, group_size, widths)) {
      return;
    }
  }
}

PDF_Shared<PDF_CIDWidths> PDF_LoadCIDWidths(CPDF_Document* document, const CPDF_Array& array,
                                            size_t group_size) {
  const auto parse = [&] {
    PDF_Shared<PDF_CIDWidths> widths = PDF_MakeShared<PDF_CIDWidths>();
    if (widths) PDF_ParseCIDWidths(array, *widths, group_size);
    return widths;
  };
  CPDF_DocPageData* page_data = PDF_GetPageData(document);
  // The cache is keyed by the array's address, so an array that may go before the document does is
  // parsed afresh; its address could later belong to another. Each group size has its own cache,
  // as the same array reads differently as W and as W2.
  if (!page_data || !PDF_LivesWithDocument(array)) return parse();
  return page_data->cid_widths(group_size).Get(&array, parse);
}
