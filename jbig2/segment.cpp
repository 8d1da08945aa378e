/*
 * Reads segment headers and keeps an index that finds decoded segments by number.
 * ReadSegmentHeader fills a record in stream order, as earlier fields set the width of later ones,
 * while SkipSegmentHeader walks the same layout and keeps just the type and data length. A record
 * enters the index through AddDecoded once it is decoded; Find asks the global list first and then
 * searches that index.
 */
#include "jbig2/segment.h"

#include <algorithm>
#include <bit>
#include <span>

bool CJBig2_SegmentRecord::IsIntermediateRegion() const {
  using enum jbig2::SegmentType;
  return type == kIntermediateText || type == kIntermediateHalftone ||
         type == kIntermediateGeneric || type == kIntermediateRefinement;
}

namespace jbig2 {
namespace {

constexpr uint32_t kMaxReferredSegments = 64;
constexpr uint32_t kLongFormMark = 7;

// 7.2.4. The retention flags are of no use to a decoder of one page.
Result ReadReferredCount(ByteReader& in, uint32_t& count) {
  // A peek at the first byte chooses the form, since in the long form that byte is part of the
  // four-byte count. At the end of the data the peek is empty, and ReadBE below then gives
  // kTooShort.
  const auto first = in.PeekU8();
  if (first && Bits(*first, 5, 3) != kLongFormMark) {
    count = Bits(*in.U8(), 5, 3);
    return Result::kOk;
  }
  if (!in.ReadBE(count)) return Result::kTooShort;
  count = Bits(count, 0, 29);
  if (count > kMaxReferredSegments) return Result::kOverLimit;
  // One flag bit for the segment itself and one for each referred segment, in whole bytes: a count
  // of 10 skips CeilDiv(11, 8) = 2 bytes.
  return in.Skip(CeilDiv(count + 1, 8)) ? Result::kOk : Result::kTooShort;
}

// 7.2.5.
Result ReadReferredNumbers(CJBig2_Module* module, ByteReader& in, CJBig2_SegmentRecord& segment) {
  uint32_t count = 0;
  if (const Result result = ReadReferredCount(in, count); result != Result::kOk) return result;
  if (!segment.referred_to.Resize(count)) return Result::kInvalid;
  // Referred numbers are below the segment's own, so that number fixes their width: segment 256
  // can refer to 255 at most, which fits one byte, while 257 may need two. SkipSegmentHeader has
  // to use the same limits.
  const size_t width = segment.number <= 256 ? 1 : segment.number <= 65536 ? 2 : 4;
  for (uint32_t& referred : segment.referred_to) {
    const auto number = in.UIntBE(width);
    if (!number) return Result::kTooShort;
    if (*number >= segment.number) {
      return Fail(module, Result::kTooShort,
                  "The referred segment number is greater than this segment number.");
    }
    referred = *number;
  }
  return Result::kOk;
}

Result ReadHeaderFields(CJBig2_Module* module, ByteReader& in, CJBig2_SegmentRecord& segment) {
  uint8_t flags = 0;
  if (!in.ReadBE(segment.number, flags)) return Result::kTooShort;
  segment.type = static_cast<SegmentType>(Bits(flags, 0, 6));
  if (const Result result = ReadReferredNumbers(module, in, segment); result != Result::kOk)
    return result;
  const auto page = in.UIntBE(Bit(flags, 6) ? 4 : 1);
  if (!page || !in.ReadBE(segment.data_length)) return Result::kTooShort;
  segment.page_association = *page;
  return Result::kOk;
}

}  // namespace

std::optional<SegmentOutline> SkipSegmentHeader(ByteReader& in) {
  uint32_t number = 0, count = 0, data_length = 0;
  uint8_t flags = 0;
  if (!in.ReadBE(number, flags) || ReadReferredCount(in, count) != Result::kOk) return std::nullopt;
  const size_t width = number <= 256 ? 1 : number <= 65536 ? 2 : 4;
  if (!in.Skip(count * width + (Bit(flags, 6) ? 4 : 1)) || !in.ReadBE(data_length))
    return std::nullopt;
  return SegmentOutline{static_cast<SegmentType>(Bits(flags, 0, 6)), data_length};
}

Result ReadSegmentHeader(CJBig2_Module* module, CJBig2_DataReader& reader,
                         CJBig2_SegmentRecord& segment) {
  segment.header_offset = reader.position();
  const Result result = ReadHeaderFields(module, reader.bytes(), segment);
  if (result == Result::kTooShort) module->ReportError("header too short.");
  if (result == Result::kOverLimit) module->ReportError("Too many referred segments.");
  return result;
}

const CJBig2_SegmentRecord* SegmentList::Find(uint32_t number) const {
  if (const CJBig2_SegmentRecord* global = globals ? globals->Find(number) : nullptr) return global;
  // The runs in order, from the longest; within one, the first position of a number sorts first.
  uint32_t first = UINT32_MAX;
  size_t begin = 0;
  // With 13 decoded records (binary 1101) the runs have 8, 4 and 1 entries and begin at 0, 8 and
  // 12. For no records bit_floor gives 0 and the loop is skipped.
  for (size_t bit = std::bit_floor(decoded_count); bit != 0; bit >>= 1) {
    if ((decoded_count & bit) == 0) continue;
    const auto run = std::span(index_).subspan(begin, bit);
    begin += bit;
    const auto found = std::ranges::lower_bound(run, Entry{number, 0}, [&](Entry a, Entry b) {
      ++entries_examined;
      return a < b;
    });
    if (found != run.end() && found->number == number) first = std::min(first, found->position);
  }
  return first == UINT32_MAX ? nullptr : &records[first];
}

// Merges the two runs of that length at the end of the index, moving the first aside.
void SegmentList::MergeLastRuns(size_t length) {
  const size_t end = index_.size();
  // Merging forward in place works because out trails right by the number of entries still waiting
  // in scratch_, so no unread entry of the right run is overwritten.
  Entry* out = index_.begin() + (end - 2 * length);
  std::copy(out, out + length, scratch_.begin());
  const Entry* left = scratch_.begin();
  const Entry* const left_end = left + length;
  const Entry* right = index_.begin() + (end - length);
  const Entry* const right_end = index_.begin() + end;
  // Equal keys cannot occur: positions differ.
  while (left != left_end && right != right_end) *out++ = *right < *left ? *right++ : *left++;
  std::copy(left, left_end, out);  // what is left of the right run is in place already
}

bool SegmentList::AddDecoded() {
  const size_t count = decoded_count + 1;
  // The carry: the new record and the runs shorter than the lowest digit of count become one.
  const size_t merged = count & (~count + 1);
  // Growing scratch_ and appending come first because they can fail; the merges and the new
  // decoded_count follow once nothing can.
  if (scratch_.size() < merged / 2 && !scratch_.Resize(merged / 2)) return false;
  const auto position = static_cast<uint32_t>(decoded_count);
  if (!index_.Append(Entry{records[position].number, position})) return false;
  // Going from 3 records to 4, the runs of 2 and 1 and the new entry merge at length 1, then at
  // length 2, into one run of 4. An odd count has merged == 1 and merges nothing.
  for (size_t length = 1; length < merged; length *= 2) MergeLastRuns(length);
  decoded_count = count;
  return true;
}

}  // namespace jbig2
