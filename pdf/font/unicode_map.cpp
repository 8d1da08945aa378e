/*
 * Keeps the entries of a map in the order of their adding, with their first texts in one shared
 * array of units. Finish resolves the overlaps into sorted segments, each naming the entry from
 * which its codes take their text. Lookup finds a segment and works the text out from the entry's
 * first text, and ReverseLookup turns that arithmetic round. Entries added after Finish stay
 * unseen until it runs again.
 */
#include "pdf/font/unicode_map.h"

#include <algorithm>
#include <limits>

#include "pdf/cmap/char_code.h"
#include "pdf/cmap/cid_unicode_table.h"
#include "pdf/cmap/range_search.h"
#include "pdf/font/utf16.h"

namespace {

// A noncharacter, which writers use for a glyph without text.
constexpr char16_t kNoText = 0xFFFF;
constexpr uint32_t kUnitBits = 16;
constexpr uint32_t kUnitMask = 0xFFFF;

bool IsNoText(CKV_WideStringView text) { return text.size() == 1 && text[0] == kNoText; }

}  // namespace

bool CPDF_FontUnicodeMap::Add(uint32_t code, CKV_WideStringView text) {
  // The entry stays, with an empty text, so that it hides an earlier text of the code and Lookup
  // does not go on to the collection table.
  if (IsNoText(text)) text = {};
  return AddEntry(code, code, Kind::kFixed, text);
}

bool CPDF_FontUnicodeMap::AddRange(uint32_t first, uint32_t size, CKV_WideStringView text) {
  // A range that cannot be kept is passed over with true, since false stands for a full map. The
  // test for 0 comes first because size - 1 would wrap, and the subtraction keeps the last code
  // from passing kNoCharCode.
  if (size == 0 || size > kMaxRangeSize || size - 1 > kNoCharCode - first) return true;
  if (size == 1) return Add(first, text);
  const Kind kind = text.size() == 1 ? Kind::kCountingUnit : Kind::kCountingText;
  return AddEntry(first, first + (size - 1), kind, text);
}

bool CPDF_FontUnicodeMap::AddEntry(uint32_t first, uint32_t last, Kind kind,
                                   CKV_WideStringView text) {
  if (entries_.size() == kMaxEntries || text.size() > kMaxUnits - units_.size()) return false;
  // The start is an index taken before the units are appended, so it stays right when the array
  // moves as it grows.
  const Entry entry = {.first = first,
                       .last = last,
                       .start = static_cast<uint32_t>(units_.size()),
                       .length = text.GetLength(),
                       .kind = kind};
  // The units go first, so that no entry names units that could not be stored.
  return units_.AppendAll(text.span()) && entries_.Append(entry);
}

// A sweep over the codes in which, wherever entries overlap, the one added last wins: entries wait
// in a heap by the order of their adding until the sweep passes their last code.
bool CPDF_FontUnicodeMap::Finish() {
  HeapVector<uint32_t> by_first, active;
  if (!by_first.Resize(entries_.size())) return false;
  for (uint32_t i = 0; i < by_first.size(); ++i) by_first[i] = i;
  std::stable_sort(by_first.begin(), by_first.end(), [this](uint32_t a, uint32_t b) {
    return entries_[a].first < entries_[b].first;
  });

  segments_.Clear();
  size_t next = 0;
  // Wider than a code, so that the step past the highest one does not wrap to 0 and restart the
  // sweep.
  uint64_t code = 0;
  while (next < by_first.size() || !active.empty()) {
    if (active.empty()) code = entries_[by_first[next]].first;
    for (; next < by_first.size() && entries_[by_first[next]].first <= code; ++next) {
      if (!active.Append(by_first[next])) return false;
      std::push_heap(active.begin(), active.end());
    }
    // Only the top is tested. An entry that has ended deeper in the heap does no harm there, and
    // is dropped if it rises.
    while (!active.empty() && entries_[active[0]].last < code) {
      std::pop_heap(active.begin(), active.end());
      active.RemoveLast();
    }
    if (active.empty()) continue;

    // The top is the highest index, so the latest entry. With 10 to 20 added first and 12 to 14
    // second, the segments are 10 to 11, 12 to 14 and 15 to 20, the outer two from the first
    // entry.
    const uint32_t winner = active[0];
    uint64_t last = entries_[winner].last;
    // Stops before the next entry begins, as that one may win. Its first code is above `code`
    // here, so the subtraction cannot wrap.
    if (next < by_first.size()) last = std::min<uint64_t>(last, entries_[by_first[next]].first - 1);
    Segment* previous = segments_.empty() ? nullptr : &segments_[segments_.size() - 1];
    // Joins the pieces again when the entry that began in between was an older one and lost.
    if (previous && previous->entry == winner && previous->last + uint64_t{1} == code) {
      previous->last = static_cast<uint32_t>(last);
    } else if (!segments_.Append(
                   {static_cast<uint32_t>(code), static_cast<uint32_t>(last), winner})) {
      return false;
    }
    code = last + 1;
  }
  return true;
}

CKV_WideString CPDF_FontUnicodeMap::TextOf(const Entry& entry, uint32_t code) const {
  const CKV_WideStringView first_text = FirstText(entry);
  const uint32_t step = code - entry.first;
  if (entry.kind == Kind::kFixed) return CKV_WideString(first_text);
  if (entry.kind == Kind::kCountingUnit) {
    // The cast wraps within 16 bits: from FFFE, a step of 1 gives no text and a step of 2 gives
    // 0000.
    const auto unit = static_cast<char16_t>(first_text[0] + step);
    return unit == kNoText ? CKV_WideString() : CKV_WideString(unit);
  }
  // The text read as a big-endian number, which gains a unit when it overflows.
  CKV_WideString text(first_text);
  uint32_t carry = step;
  // With the text 0041 FFFF and a step of 2, the last unit becomes 0001 and carries 1, which gives
  // 0042 0001.
  for (int32_t i = text.GetLength(); carry != 0 && i-- > 0;) {
    const uint32_t sum = text[i] + carry;
    text.SetAt(i, static_cast<char16_t>(sum & kUnitMask));
    carry = sum >> kUnitBits;
  }
  // For an empty text the loop does not run, and the step itself becomes the one unit.
  if (carry != 0) text.Insert(0, static_cast<char16_t>(carry));
  return IsNoText(text.view()) ? CKV_WideString() : text;
}

CKV_WideString CPDF_FontUnicodeMap::Lookup(uint32_t code) const {
  // Identity goes before the entries and keeps the low 16 bits of the code.
  if (identity_) return CKV_WideString(static_cast<char16_t>(code));
  const auto compare = [](const Segment& segment, uint32_t key) {
    return pdf::CompareRange(segment.first, segment.last, key);
  };
  if (const Segment* segment = pdf::FindRange(segments_.span(), code, compare))
    return TextOf(entries_[segment->entry], code);
  if (!collection_table_ || code > 0xFFFF) return {};
  const uint32_t unicode = collection_table_->UnicodeOfCID(static_cast<uint16_t>(code));
  return unicode == 0 || unicode == kNoText ? CKV_WideString() : pdf::TextOfCodePoint(unicode);
}

uint32_t CPDF_FontUnicodeMap::FindValue(const Entry& entry, uint32_t first, uint32_t last,
                                        uint32_t value) const {
  const CKV_WideStringView first_text = FirstText(entry);
  const auto matches = [value](CKV_WideStringView text) {
    return (text.size() == 1 && text[0] == value) ||
           (text.size() == 2 && (uint32_t{text[0]} << kUnitBits | text[1]) == value);
  };
  // The step from the entry's first code that would give `value`, when one can.
  uint64_t step = 0;
  switch (entry.kind) {
    case Kind::kFixed: return matches(first_text) ? first : kNoCharCode;
    case Kind::kCountingUnit:
      if (value > kUnitMask || value == kNoText) return kNoCharCode;
      // Taken modulo 0x10000, as the counting is: from FFFE, the value 1 is at step 3.
      step = static_cast<uint16_t>(value - first_text[0]);
      break;
    case Kind::kCountingText:
      if (first_text.IsEmpty()) {
        // Steps give the one-unit texts 1, 2 and so on.
        if (value > kUnitMask || value == kNoText) return kNoCharCode;
        step = value;
      } else if (first_text.size() == 2) {
        const uint32_t start = uint32_t{first_text[0]} << kUnitBits | first_text[1];
        if (value < start) return kNoCharCode;
        step = value - start;
      } else {
        return kNoCharCode;
      }
      break;
  }
  const uint64_t code = entry.first + step;
  // The segment may hold just a part of the entry's codes, so the code must lie within it.
  // Building the text once more turns down the value 0 for an empty first text, whose step 0 gives
  // no unit.
  return code >= first && code <= last && matches(TextOf(entry, static_cast<uint32_t>(code)).view())
             ? static_cast<uint32_t>(code)
             : kNoCharCode;
}

uint32_t CPDF_FontUnicodeMap::ReverseLookup(uint32_t value) const {
  // Segments ascend, so the first hit is the lowest code. Neither identity nor the collection
  // table takes part.
  for (const Segment& segment : segments_) {
    const uint32_t code = FindValue(entries_[segment.entry], segment.first, segment.last, value);
    if (code != kNoCharCode) return code;
  }
  return kNoCharCode;
}
