/*
 * Fills the table from a CMap's text, one word at a time. A keyword sets the state, the state
 * decides how the following words are read, and operands wait until their entry is whole. Direct
 * CIDs, the collection and the writing mode go straight into the table. Code-space ranges and
 * extended CIDs are gathered here and handed over by Finish, which must therefore come after the
 * last word.
 */
#include "pdf/cmap/cmap_text_parser.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

#include "pdf/cmap/words.h"

void CPDF_CMapTextParser::ParseWord(CKV_ByteStringView word) {
  if (ParseKeyword(word)) return;
  switch (state_) {
    case State::kIdle: break;
    case State::kCIDChars:
    case State::kCIDRanges: ParseMappingValue(word); break;
    case State::kCodeSpace: ParseCodeSpaceWord(word); break;
    case State::kOrdering:
      table_.collection_ = PDF_CollectionFromOrdering(PDF_CMapWordString(word));
      state_ = State::kIdle;
      break;
    case State::kWritingMode:
      table_.vertical_ = PDF_CMapWordValue(word) != 0;
      state_ = State::kIdle;
      break;
  }
}

bool CPDF_CMapTextParser::ParseKeyword(CKV_ByteStringView word) {
  static constexpr std::pair<CKV_ByteStringView, State> kKeywords[] = {
      {"begincidchar", State::kCIDChars},
      {"begincidrange", State::kCIDRanges},
      {"begincodespacerange", State::kCodeSpace},
      {"/Ordering", State::kOrdering},
      {"/WMode", State::kWritingMode},
      {"endcidchar", State::kIdle},
      {"endcidrange", State::kIdle},
      {"/Registry", State::kIdle},
      {"/Supplement", State::kIdle},
  };
  for (const auto& [keyword, state] : kKeywords) {
    if (word != keyword) continue;
    state_ = state;
    // Drops a half-read entry, whose operands would otherwise be taken for those of the next
    // block.
    operand_count_ = 0;
    return true;
  }
  // Counts as a keyword that leaves the state alone, so that it is not stored as an operand.
  return word == "usecmap";
}

void CPDF_CMapTextParser::ParseMappingValue(CKV_ByteStringView word) {
  const size_t code_count = state_ == State::kCIDRanges ? 2 : 1;
  if (operand_count_ < code_count) {
    operands_[operand_count_++] = word;
    return;
  }
  // A single char has one code, which serves as both ends. The range entry <20> <7E> 231 maps
  // codes 0x20 to 0x7E to CIDs 231 to 325.
  MapRange(PDF_CMapWordValue(operands_[0]), PDF_CMapWordValue(operands_[code_count - 1]),
           PDF_CMapWordValue(word));
  operand_count_ = 0;
}

void CPDF_CMapTextParser::MapRange(uint32_t first_code, uint32_t last_code, uint32_t first_cid) {
  if (first_code > last_code) return;
  const auto cid = static_cast<uint16_t>(first_cid);
  if (last_code < CPDF_CMapTable::kDirectCodeCount) {
    mapped_codes_ += last_code - first_code + 1;
    // Overlapping ranges are counted again each time, so this bounds the writes, not the codes
    // covered.
    if (mapped_codes_ > kMaxMappedCodes) return;
    uint16_t* cids = table_.direct_cids_.data();
    std::iota(cids + first_code, cids + last_code + 1, cid);
  } else {
    // A range that ends above 0xFFFF goes here whole, even if it starts below. One of more than
    // 65536 codes is cut to its first 65536.
    std::ignore =
        extended_cids_.Append({first_code, cid, SaturatingCast<uint16_t>(last_code - first_code)});
  }
}

void CPDF_CMapTextParser::ParseCodeSpaceWord(CKV_ByteStringView word) {
  // Not among the keywords, because it must also record that the ranges so far are closed; Finish
  // ignores the others.
  if (word == "endcodespacerange") {
    closed_ranges_ = code_space_.size();
    state_ = State::kIdle;
    return;
  }
  if (!word.AsStd().starts_with('<')) return;
  operands_[operand_count_++] = word;
  if (operand_count_ < 2) return;
  operand_count_ = 0;
  if (code_space_.size() == kMaxCodeSpaceRanges) return;
  if (PDF_CodeSpaceRange range; PDF_ParseCodeSpaceRange(range, operands_[0], operands_[1]))
    std::ignore = code_space_.Append(range);
}

void CPDF_CMapTextParser::Finish() {
  const auto ranges = code_space_.span().first(closed_ranges_);
  if (ranges.size() == 1 && ranges[0].size <= 2) {
    table_.scheme_ = ranges[0].size == 2 ? PDF_CodeScheme::kTwoBytes : PDF_CodeScheme::kOneByte;
  } else if (!ranges.empty() && table_.code_space_.Assign(ranges)) {
    table_.scheme_ = PDF_CodeScheme::kRanges;
    // The table keeps these by first code, but the text may list them in any order.
    std::sort(extended_cids_.begin(), extended_cids_.end(),
              [](const auto& a, const auto& b) { return a.first_code < b.first_code; });
    table_.extended_cids_ = std::move(extended_cids_);
  }
}
