/*
 * Cuts the input into codes of varying width, high bits first, and spells each code's string from
 * a table built along the way. FilterIn gathers bits, Decode handles one code, Expand follows
 * prefixes backwards, and AddEntry joins the previous string to the new one's first byte.
 */
#include "pdf/filters/lzw_filter.h"

using lzw::kClearCode, lzw::kEndCode, lzw::kFirstTableCode, lzw::kMinCodeWidth, lzw::kCodeCount,
    lzw::kNoCode, lzw::NextCodeWidth;

void CPDF_LzwFilter::FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  for (size_t i = 0; i < input.size(); ++i) {
    if (IsBlockFull(output)) return Pause(input.subspan(i));
    bit_buffer_ = bit_buffer_ << 8 | input[i];
    bits_held_ += 8;
    if (bits_held_ < code_width_) continue;
    bits_held_ -= code_width_;
    const uint32_t code = bit_buffer_ >> bits_held_ & ((1u << code_width_) - 1);
    if (!Decode(code, output)) return ReportEOF(input.size() - i - 1);
  }
}

bool CPDF_LzwFilter::Decode(uint32_t code, CKV_BinaryBuffer& output) {
  if (code == kClearCode) {
    code_width_ = kMinCodeWidth;
    next_code_ = kFirstTableCode;
    previous_code_ = kNoCode;
    return true;
  }
  const bool from_table = code >= kFirstTableCode;
  if (code == kEndCode || (from_table && previous_code_ == kNoCode)) return false;

  const std::span<const uint8_t> string = Expand(code);
  if (!Append(output, string) || (from_table && previous_code_ >= next_code_)) return false;
  // Set after Expand, which may need the previous string's first byte, and before AddEntry, which
  // stores this one as the suffix.
  first_byte_ = string.front();
  if (previous_code_ != kNoCode) AddEntry();
  previous_code_ = code;
  return true;
}

// Spells the string from its end. A code that is not in the table yet stands for the previous
// string and its first byte.
std::span<const uint8_t> CPDF_LzwFilter::Expand(uint32_t code) {
  size_t start = string_.size();
  // With 258 as the first table code, the codes 65, 66, 258 fill entries 258 and 259. A following
  // 260 then spells "AB" plus "A".
  if (code >= next_code_) {
    string_[--start] = first_byte_;
    code = previous_code_;
  }
  for (; start > 0 && code >= kFirstTableCode && code < next_code_; code = table_[code].prefix)
    string_[--start] = table_[code].suffix;
  if (start > 0) string_[--start] = static_cast<uint8_t>(code);
  return std::span(string_).subspan(start);
}

void CPDF_LzwFilter::AddEntry() {
  // A full table stays in use unchanged until a clear code.
  if (next_code_ == kCodeCount) return;
  table_[next_code_++] = {static_cast<uint16_t>(previous_code_), first_byte_};
  code_width_ = NextCodeWidth(next_code_, code_width_, early_change_);
}
