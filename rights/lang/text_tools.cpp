/*
 * Cuts, reads and writes short UTF-16 texts without shared state, so that a number quoted in a
 * message can be split off, read and written out again.
 */
#include "rights/lang/text_tools.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

#include "core/numeric.h"
#include "core/strings/ascii.h"

namespace lang {

// Both halves are views into `text`, which must outlive them.
std::optional<Split> SplitAt(CKV_WideStringView text, CKV_WideStringView separator) {
  const size_t found = text.AsStd().find(separator.AsStd());
  if (found == std::u16string_view::npos) return std::nullopt;
  const auto at = static_cast<int32_t>(found);
  return Split{text.Left(at), text.Mid(at + separator.GetLength())};
}

int32_t LeadingInteger(CKV_WideStringView text) {
  std::u16string_view rest = text.AsStd();
  // For a text of nothing but white space the search gives npos, which the minimum turns into the
  // whole length.
  rest.remove_prefix(std::min(rest.find_first_not_of(u" \t\n\v\f\r"), rest.size()));
  const bool negative = rest.starts_with(u'-');
  if (negative || rest.starts_with(u'+')) rest.remove_prefix(1);

  int64_t magnitude = 0;
  for (const char16_t unit : rest) {
    // The limit is tested before each step, so the 64-bit magnitude cannot overflow: "99999999999"
    // stops after ten digits and saturates to 2147483647.
    if (!IsAsciiDigit(unit) || magnitude > INT32_MAX) break;
    magnitude = magnitude * 10 + (unit - u'0');
  }
  return SaturatingCast<int32_t>(negative ? -magnitude : magnitude);
}

CKV_WideString DecimalText(int64_t number) {
  // Sized for the longest int64_t, so to_chars cannot run out of room. It writes no terminator,
  // hence the end pointer.
  char digits[std::size("-9223372036854775808")];
  const char* end = std::to_chars(digits, std::end(digits), number).ptr;
  CKV_WideString text;
  for (const char* digit = digits; digit != end; ++digit) text += static_cast<char16_t>(*digit);
  return text;
}

bool IsFullPath(CKV_WideStringView path) {
  const std::u16string_view text = path.AsStd();
  const auto separator = [&](size_t at) {
    return at < text.size() && (text[at] == u'\\' || text[at] == u'/');
  };
  // "C:notes.txt" fails here, being relative to the current folder of drive C.
  const bool drive = text.size() >= 3 && ToUpperAscii(text[0]) >= u'A' &&
                     ToUpperAscii(text[0]) <= u'Z' && text[1] == u':' && separator(2);
  return drive || (separator(0) && separator(1));
}

}  // namespace lang
