#include "pdf/font/unicode_map.h"

#include <algorithm>
#include <tuple>

#include "pdf/cmap/char_code.h"
#include "pdf/cmap/cid_unicode_table.h"
#include "pdf/cmap/range_search.h"
#include "pdf/font/utf16.h"

namespace {

// A noncharacter, which writers use for a glyph without text.
constexpr char16_t kNoText = 0xFFFF;

}  // namespace

bool CPDF_FontUnicodeMap::Add(uint32_t code, CKV_WideStringView text) {
  if (text.size() == 1 && text[0] == kNoText) text = {};
  if (entries_.size() == kMaxEntries || text.size() > kMaxUnits - units_.size()) return false;
  const Entry entry = {code, static_cast<uint32_t>(units_.size()), text.GetLength()};
  return units_.AppendAll(text.span()) && entries_.Append(entry);
}

void CPDF_FontUnicodeMap::Finish() {
  // Where a text lies tells when it was added, so the last entry of each code is its latest.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.code, a.start, a.length) < std::tie(b.code, b.start, b.length);
  });
  size_t kept = 0;
  for (const Entry& entry : entries_) {
    if (kept > 0 && entries_[kept - 1].code == entry.code) --kept;
    entries_[kept++] = entry;
  }
  entries_.Truncate(kept);
}

CKV_WideString CPDF_FontUnicodeMap::Lookup(uint32_t code) const {
  if (identity_) return CKV_WideString(static_cast<char16_t>(code));
  const auto compare = [](const Entry& entry, uint32_t key) { return entry.code <=> key; };
  if (const Entry* entry = pdf::FindRange(entries_.span(), code, compare)) return TextOf(*entry);
  if (!collection_table_ || code > 0xFFFF) return {};
  const uint32_t unicode = collection_table_->UnicodeOfCID(static_cast<uint16_t>(code));
  return unicode == 0 || unicode == kNoText ? CKV_WideString() : pdf::TextOfCodePoint(unicode);
}

uint32_t CPDF_FontUnicodeMap::ReverseLookup(uint32_t value) const {
  for (const Entry& entry : entries_) {
    const CKV_WideStringView text = TextOf(entry);
    if (text.size() == 1 && text[0] == value) return entry.code;
    if (text.size() == 2 && (uint32_t{text[0]} << 16 | text[1]) == value) return entry.code;
  }
  return kNoCharCode;
}
