#include "core/charset/code_page.h"

#include <algorithm>
#include <span>

#include "core/charset/code_page_table.h"
#include "core/charset/unicode.h"
#include "core/numeric.h"
#include "core/strings/string_view.h"

namespace {

// Receives converted characters, or only measures them, and keeps both counts.
template <typename Unit>
class Output {
 public:
  Output(Unit* units, int32_t room)
      : units_(room > 0 ? units : nullptr), room_(units_ ? room : INT32_MAX) {}

  // Adds one character, made of `input_length` input elements, if all of it fits.
  template <typename... Value>
  bool Put(int32_t input_length, Value... values) {
    if (int32_t{sizeof...(values)} > room_ - produced_) return false;
    if (units_) {
      Unit* out = units_ + produced_;
      ((*out++ = static_cast<Unit>(values)), ...);
    }
    produced_ += int32_t{sizeof...(values)};
    consumed_ += input_length;
    return true;
  }

  bool IsFull() const { return produced_ == room_; }
  int32_t consumed() const { return consumed_; }
  int32_t produced() const { return produced_; }

 private:
  Unit* units_;
  int32_t room_;
  int32_t consumed_ = 0;
  int32_t produced_ = 0;
};

using Bytes = std::span<const uint8_t>;
using Units = std::span<const char16_t>;

int32_t DecodeUtf8(Bytes input, Output<char16_t>& output) {
  Utf8Sequence sequence;
  for (const uint8_t byte : input) {
    const Utf8Sequence::Status status = sequence.Feed(byte);
    if (status == Utf8Sequence::Status::kInvalid) break;
    const char32_t c = sequence.code_point();
    if (status == Utf8Sequence::Status::kPending || c > kMaxCodePoint) continue;
    const bool fits = c < kFirstSupplementary
                          ? output.Put(sequence.length(), c)
                          : output.Put(sequence.length(), HighSurrogate(c), LowSurrogate(c));
    if (!fits) break;
  }
  return kConversionDone;
}

// RFC 3629, section 3.
bool PutUtf8(char32_t c, Output<uint8_t>& output) {
  const auto tail = [c](int shift) { return 0x80 | (c >> shift & 0x3F); };
  if (c < 0x80) return output.Put(1, c);
  if (c < 0x800) return output.Put(1, 0xC0 | c >> 6, tail(0));
  if (c < kFirstSupplementary) return output.Put(1, 0xE0 | c >> 12, tail(6), tail(0));
  return output.Put(2, 0xF0 | c >> 18, tail(12), tail(6), tail(0));
}

int32_t EncodeUtf8(Units input, Output<uint8_t>& output) {
  while (!input.empty()) {
    const bool pair = input.size() > 1 && IsHighSurrogate(input[0]) && IsLowSurrogate(input[1]);
    if (!PutUtf8(pair ? CombineSurrogates(input[0], input[1]) : input[0], output)) break;
    input = input.subspan(pair ? 2 : 1);
  }
  return kConversionDone;
}

int32_t DecodeUtf16(Bytes input, Output<char16_t>& output, bool big_endian) {
  for (; input.size() >= 2; input = input.subspan(2)) {
    const auto unit = LoadLE<char16_t>(input.data());
    if (!output.Put(2, big_endian ? ByteSwap(unit) : unit)) break;
  }
  return kConversionDone;
}

int32_t EncodeUtf16(Units input, Output<uint8_t>& output, bool big_endian) {
  for (const char16_t unit : input) {
    const char16_t ordered = big_endian ? ByteSwap(unit) : unit;
    if (!output.Put(1, ordered & 0xFF, ordered >> 8)) break;
  }
  return kConversionDone;
}

int32_t DecodeWithTable(const KV_CodePageInfo& page, Bytes input, Output<char16_t>& output,
                        bool stop_on_invalid) {
  while (!input.empty() && !output.IsFull()) {
    const bool pair = page.IsLeadByte(input[0]);
    if (pair && input.size() < 2) break;
    char16_t unit = pair ? page.DecodePair(input[0], input[1]) : page.DecodeSingle(input[0]);
    if (unit == kUnmappedCharacter) {
      if (stop_on_invalid) return kConversionStopped;
      unit = page.default_wide_char;
    }
    output.Put(pair ? 2 : 1, unit);
    input = input.subspan(pair ? 2 : 1);
  }
  return kConversionDone;
}

int32_t EncodeWithTable(const KV_CodePageInfo& page, Units input, Output<uint8_t>& output,
                        bool stop_on_invalid) {
  for (const char16_t unit : input) {
    if (output.IsFull()) break;
    uint16_t code = page.Encode(unit);
    if (code == kUnmappedCharacter) {
      if (stop_on_invalid) return kConversionStopped;
      code = page.default_byte_char;
    }
    const bool fits = code <= 0xFF ? output.Put(1, code) : output.Put(1, code >> 8, code & 0xFF);
    if (!fits) break;
  }
  return kConversionDone;
}

int32_t Convert(uint16_t code_page, Bytes input, Output<char16_t>& output, bool stop_on_invalid) {
  if (code_page == kCodePageUtf8) return DecodeUtf8(input, output);
  if (code_page == kCodePageUtf16LE || code_page == kCodePageUtf16BE)
    return DecodeUtf16(input, output, code_page == kCodePageUtf16BE);
  const KV_CodePageInfo* page = KV_GetCodePageInfo(code_page);
  return page ? DecodeWithTable(*page, input, output, stop_on_invalid) : kConversionRefused;
}

int32_t Convert(uint16_t code_page, Units input, Output<uint8_t>& output, bool stop_on_invalid) {
  if (code_page == kCodePageUtf8) return EncodeUtf8(input, output);
  if (code_page == kCodePageUtf16LE || code_page == kCodePageUtf16BE)
    return EncodeUtf16(input, output, code_page == kCodePageUtf16BE);
  const KV_CodePageInfo* page = KV_GetCodePageInfo(code_page);
  return page ? EncodeWithTable(*page, input, output, stop_on_invalid) : kConversionRefused;
}

// The calling convention of both directions.
template <typename From, typename To>
int32_t RunConversion(uint32_t code_page, const From* src, int32_t* src_length, To* dst,
                      int32_t* dst_length, bool stop_on_invalid) {
  Output<To> output(dst, dst_length ? *dst_length : 0);
  int32_t result = kConversionRefused;
  if (src_length && dst_length) {
    if (*src_length <= 0) {
      result = kConversionDone;
    } else if (src) {
      const std::span input(src, static_cast<size_t>(*src_length));
      result = Convert(static_cast<uint16_t>(code_page), input, output, stop_on_invalid);
    }
  }
  if (src_length) *src_length = output.consumed();
  if (dst_length) *dst_length = output.produced();
  return result;
}

}  // namespace

int32_t KV_CodePageToWide(uint32_t code_page, const uint8_t* src, int32_t* src_length,
                          char16_t* dst, int32_t* dst_length, bool stop_on_invalid) {
  return RunConversion(code_page, src, src_length, dst, dst_length, stop_on_invalid);
}

int32_t KV_WideToCodePage(uint32_t code_page, const char16_t* src, int32_t* src_length,
                          uint8_t* dst, int32_t* dst_length, bool stop_on_invalid) {
  return RunConversion(code_page, src, src_length, dst, dst_length, stop_on_invalid);
}

int32_t KV_UTF8ToWide(const uint8_t* src, int32_t* src_length, char16_t* dst, int32_t* dst_length) {
  return KV_CodePageToWide(kCodePageUtf8, src, src_length, dst, dst_length);
}

int32_t KV_WideToUTF8(const char16_t* src, int32_t* src_length, uint8_t* dst, int32_t* dst_length) {
  return KV_WideToCodePage(kCodePageUtf8, src, src_length, dst, dst_length);
}

void KV_SwapBytes16(char16_t* text, int32_t count) { KV_CopySwapBytes16(text, text, count); }

void KV_CopySwapBytes16(const char16_t* src, char16_t* dst, int32_t count) {
  if (count < 0) count = KV_WideStringLength(src);
  std::transform(src, src + count, dst, ByteSwap<char16_t>);
}
