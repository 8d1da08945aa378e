#include "pdf/filters/fax_filter.h"

#include <algorithm>
#include <limits>

#include "codec/fax/fax_rows.h"
#include "core/numeric.h"

namespace {

constexpr uint8_t kWhite = 0xFF;

// Bit positions fit 32 bits, also when rounded up to a byte.
constexpr int32_t kMaxInputSize = std::numeric_limits<int32_t>::max() / 8;

// A row that ends nearer than this to the end of the input may read differently once more is there.
constexpr int32_t kLookaheadBits = 256;

// The end-of-line codes of the end-of-block pattern: T.6's EOFB and T.4's RTC.
constexpr int kGroup4EndCodes = 2;
constexpr int kGroup3EndCodes = 6;

}  // namespace

void CPDF_FaxFilter::FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  if (std::ssize(input) > kMaxInputSize - input_.GetSize()) return Stop();
  if (Append(input_, input) && input_.GetSize() >= wanted_size_)
    DecodeRows(output, /*finishing=*/false);
}

void CPDF_FaxFilter::FilterFinish(CKV_BinaryBuffer& output) {
  DecodeRows(output, /*finishing=*/true);
}

bool CPDF_FaxFilter::AllocateRows() {
  const size_t size = CeilDiv(fax_.columns, 8);
  if (!row_.AllocateUninitialized(size) || !reference_row_.AllocateUninitialized(size))
    return false;
  std::ranges::fill(reference_row_, kWhite);
  return true;
}

void CPDF_FaxFilter::DecodeRows(CKV_BinaryBuffer& output, bool finishing) {
  if (row_.empty() && !AllocateRows()) return Stop();
  while (!IsEOF()) {
    if (IsBlockFull(output)) return Pause();
    int32_t position = position_;
    const Outcome outcome = ReadRow(position);
    const bool settled = outcome != Outcome::kOutOfData && InputBits() - position >= kLookaheadBits;
    if (!settled && !finishing) return WaitForInput();
    if (outcome != Outcome::kRow) return EndAt(position);
    position_ = position;
    OutputRow(output);
    if (++rows_done_ == fax_.rows) EndAt(position);
  }
}

void CPDF_FaxFilter::OutputRow(CKV_BinaryBuffer& output) {
  std::ranges::copy(row_, reference_row_.begin());
  if (fax_.black_is_1) {
    for (uint8_t& byte : row_) byte = ~byte;
  }
  Append(output, row_);
}

void CPDF_FaxFilter::EndAt(int32_t position) { ReportEOF(input_.GetSize() - CeilDiv(position, 8)); }

// An unfinished row is read again from its start. Waiting for twice the input keeps that linear.
void CPDF_FaxFilter::WaitForInput() {
  input_.Delete(0, position_ / 8);
  position_ %= 8;
  wanted_size_ = input_.GetSize() * 2;
}

// What trails a row is skipped only before the next, so a last row needs nothing behind it.
CPDF_FaxFilter::Outcome CPDF_FaxFilter::ReadRow(int32_t& position) {
  if (SkipEndOfBlock(position)) return Outcome::kEndOfBlock;
  if (rows_done_ == 0) {
    int32_t first_codes = position;
    opens_with_eol_ = SkipEol(first_codes);
  }
  if (rows_done_ > 0 && fax_.encoded_byte_align) {
    Codec_FaxSkipToAlignedRow(input_.GetBuffer(), InputBits(), &position, CeilDiv(position, 8) * 8,
                              Codec_FaxAlignedEol(fax_.k, fax_.columns, opens_with_eol_));
  } else if (rows_done_ > 0 && fax_.end_of_line) {
    SkipEol(position);
  }
  return DecodeRow(position) ? Outcome::kRow : Outcome::kOutOfData;
}

bool CPDF_FaxFilter::DecodeRow(int32_t& position) {
  const uint8_t* bytes = input_.GetBuffer();
  if (!Codec_FaxSkipEol(bytes, InputBits(), &position)) return false;
  bool two_dimensional = fax_.k < 0;
  if (fax_.k > 0) {
    if (position == InputBits()) return false;
    two_dimensional = !(bytes[position / 8] & 0x80 >> position % 8);
    ++position;
  }
  std::ranges::fill(row_, kWhite);
  if (!two_dimensional)
    return Codec_FaxG3DecodeLine(bytes, InputBits(), &position, row_.data(), fax_.columns);
  return Codec_FaxG4DecodeLine(bytes, InputBits(), &position, row_.data(), reference_row_.data(),
                               fax_.columns);
}

// False, with the position unchanged, when no end-of-line code is next.
bool CPDF_FaxFilter::SkipEol(int32_t& position) const {
  int32_t end = position;
  if (!Codec_FaxSkipEol(input_.GetBuffer(), InputBits(), &end) || end == position) return false;
  position = end;
  return true;
}

// End-of-line codes with only fill behind them count too, as the end of the input so far.
bool CPDF_FaxFilter::SkipEndOfBlock(int32_t& position) const {
  const int wanted = fax_.k < 0 ? kGroup4EndCodes : kGroup3EndCodes;
  int32_t end = position;
  int found = 0;
  for (; found < wanted && SkipEol(end); ++found) {
    if (fax_.k > 0 && end < InputBits()) ++end;  // the tag bit
  }
  if (found < wanted) {
    if (Codec_FaxSkipEol(input_.GetBuffer(), InputBits(), &end)) return false;
    end = InputBits();
  }
  position = end;
  return true;
}
