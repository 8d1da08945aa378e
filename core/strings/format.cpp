#include "core/strings/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "core/strings/ascii.h"
#include "core/strings/number_text.h"

namespace {

constexpr size_t kMaxField = 0x20000;

enum class SizePrefix { kNone, kShort, kLong, kInt64 };

// One directive, from '%' to its conversion character.
struct Directive {
  bool left_aligned = false;
  bool zero_padded = false;
  bool alternate = false;
  bool plus = false;
  bool space = false;
  size_t width = 0;
  std::optional<size_t> precision;
  SizePrefix size = SizePrefix::kNone;
  char conversion = 0;

  bool IsUpperCase() const { return conversion != ToLowerAscii(conversion); }
  bool IsWideText() const {
    return size == SizePrefix::kLong || (IsUpperCase() && size != SizePrefix::kShort);
  }
  std::string_view Sign(bool negative) const {
    return negative ? "-" : plus ? "+" : space ? " " : "";
  }
};

// The pieces of a number, in the order in which they are written.
struct Number {
  std::string_view sign = {};
  std::string_view radix = {};
  size_t leading_zeros = 0;
  std::string_view digits = {};
  std::string_view point = {};
  size_t trailing_zeros = 0;
  std::string_view exponent = {};

  size_t size() const {
    return sign.size() + radix.size() + leading_zeros + digits.size() + point.size() +
           trailing_zeros + exponent.size();
  }
};

// Turns finite magnitudes into digits, which live as long as the object.
class FloatDigits {
 public:
  Number Convert(double magnitude, const Directive& directive) {
    constexpr size_t kDefaultPrecision = 6, kDefaultHexPrecision = 13;
    const size_t precision = directive.precision.value_or(kDefaultPrecision);
    switch (ToLowerAscii(directive.conversion)) {
      case 'f': return Exact(magnitude, std::chars_format::fixed, precision);
      case 'e': return Exact(magnitude, std::chars_format::scientific, precision);
      case 'g': return General(magnitude, std::max<size_t>(precision, 1), directive.alternate);
      default:
        return Exact(magnitude, std::chars_format::hex,
                     directive.precision.value_or(kDefaultHexPrecision));
    }
  }

 private:
  // No double has more digits than these before its point, or other than zeros after it.
  static constexpr size_t kMaxWholeDigits = 309, kMaxDecimals = 1074;

  Number Exact(double magnitude, std::chars_format format, size_t precision) {
    const size_t decimals = std::min(precision, kMaxDecimals);
    char* end =
        std::to_chars(text_, std::end(text_), magnitude, format, static_cast<int>(decimals)).ptr;
    const bool hex = format == std::chars_format::hex;
    char* exponent = std::find(text_, end, hex ? 'p' : 'e');
    return {.radix = hex ? "0x" : "",
            .digits = {text_, exponent},
            .trailing_zeros = precision - decimals,
            .exponent = {exponent, end}};
  }

  // ISO C 7.21.6.1: the decimal exponent chooses between the fixed and the scientific form.
  Number General(double magnitude, size_t significant, bool keep_zeros) {
    Number number = Exact(magnitude, std::chars_format::scientific, significant - 1);
    const int64_t exponent = StringToInt64(number.exponent.substr(1));
    const int64_t decimals = static_cast<int64_t>(significant) - 1 - exponent;
    if (exponent >= -4 && decimals >= 0)
      number = Exact(magnitude, std::chars_format::fixed, static_cast<size_t>(decimals));
    if (keep_zeros || number.digits.find('.') == std::string_view::npos) return number;
    number.trailing_zeros = 0;
    while (number.digits.ends_with('0')) number.digits.remove_suffix(1);
    if (number.digits.ends_with('.')) number.digits.remove_suffix(1);
    return number;
  }

  char text_[kMaxWholeDigits + 1 + kMaxDecimals];
};

class Formatter {
 public:
  Formatter(std::span<char> output, const char* format, va_list arguments)
      : output_(output), format_(format) {
    va_copy(arguments_, arguments);
  }
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;
  ~Formatter() { va_end(arguments_); }

  core::FormatResult Run() {
    while (*format_ != 0) {
      if (!Accept("%")) {
        Put(*format_++);
        continue;
      }
      Directive directive;
      ReadFlags(directive);
      directive.width = ReadField();
      if (directive.width > kMaxField) return {.refusal = "Bad width"};
      if (Accept(".")) directive.precision = ReadField();
      if (directive.precision.value_or(0) > kMaxField) return {.refusal = "Bad precision"};
      directive.size = ReadSizePrefix();
      if (*format_ == 0) break;
      directive.conversion = *format_++;
      Convert(directive);
    }
    return {.length = length_};
  }

 private:
  bool Accept(std::string_view token) {
    for (size_t i = 0; i < token.size(); ++i)
      if (format_[i] != token[i]) return false;
    format_ += token.size();
    return true;
  }

  void ReadFlags(Directive& directive) {
    for (;; ++format_) {
      switch (*format_) {
        case '-': directive.left_aligned = true; break;
        case '0': directive.zero_padded = true; break;
        case '#': directive.alternate = true; break;
        case '+': directive.plus = true; break;
        case ' ': directive.space = true; break;
        default: return;
      }
    }
  }

  // Anything unacceptable comes out above kMaxField.
  size_t ReadField() {
    if (Accept("*")) return static_cast<uint32_t>(va_arg(arguments_, int));
    size_t value = 0;
    for (; IsAsciiDigit(*format_); ++format_)
      value = std::min(value * 10 + static_cast<size_t>(*format_ - '0'), kMaxField + 1);
    return value;
  }

  SizePrefix ReadSizePrefix() {
    if (Accept("I64") || Accept("ll")) return SizePrefix::kInt64;
    if (Accept("l")) return SizePrefix::kLong;
    if (Accept("h")) return SizePrefix::kShort;
    if (*format_ == 'F' || *format_ == 'L' || *format_ == 'N') ++format_;
    return SizePrefix::kNone;
  }

  void Convert(Directive directive) {
    switch (directive.conversion) {
      case 'c':
      case 'C': return PutCharacter(directive);
      case 's':
      case 'S':
        if (directive.IsWideText())
          return PutString(directive, va_arg(arguments_, const char16_t*));
        return PutString(directive, va_arg(arguments_, const char*));
      case 'd':
      case 'i': return PutSigned(directive);
      case 'o':
      case 'u':
      case 'x':
      case 'X': return PutInteger(directive, "", ReadUnsigned(directive.size));
      case 'a':
      case 'A':
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G': return PutFloat(directive, va_arg(arguments_, double));
      case 'p':
        directive.conversion = 'X';
        directive.precision = 2 * sizeof(void*);
        return PutInteger(directive, "", reinterpret_cast<uintptr_t>(va_arg(arguments_, void*)));
      case 'n': return StoreLength(directive.size);
      default: return Put(directive.conversion);
    }
  }

  uint64_t ReadUnsigned(SizePrefix size) {
    if (size == SizePrefix::kInt64) return va_arg(arguments_, uint64_t);
    const uint32_t value = va_arg(arguments_, uint32_t);
    return size == SizePrefix::kShort ? static_cast<uint16_t>(value) : value;
  }

  int64_t ReadSigned(SizePrefix size) {
    if (size == SizePrefix::kInt64) return va_arg(arguments_, int64_t);
    const int32_t value = va_arg(arguments_, int32_t);
    return size == SizePrefix::kShort ? static_cast<int16_t>(value) : value;
  }

  void StoreLength(SizePrefix size) {
    if (size == SizePrefix::kInt64)
      *va_arg(arguments_, int64_t*) = static_cast<int64_t>(length_);
    else if (size == SizePrefix::kShort)
      *va_arg(arguments_, int16_t*) = static_cast<int16_t>(length_);
    else
      *va_arg(arguments_, int32_t*) = static_cast<int32_t>(length_);
  }

  void PutCharacter(const Directive& directive) {
    const int code = va_arg(arguments_, int);
    const auto unit = static_cast<char16_t>(directive.IsWideText() ? code : code & 0xFF);
    PutText(directive, &unit, 1);
  }

  // With a precision, the text need not be terminated.
  template <typename Char>
  void PutString(const Directive& directive, const Char* text) {
    if (!text) return PutString(directive, "(null)");
    size_t length = 0;
    while (length != directive.precision && text[length] != 0) ++length;
    PutText(directive, text, length);
  }

  template <typename Char>
  void PutText(const Directive& directive, const Char* text, size_t length) {
    const size_t padding = directive.width - std::min(length, directive.width);
    if (!directive.left_aligned) Fill(' ', padding);
    for (const char32_t unit : std::span(text, length))
      Put(sizeof(Char) == 1 || unit <= 0xFF ? static_cast<char>(unit) : '?');
    if (directive.left_aligned) Fill(' ', padding);
  }

  void PutSigned(const Directive& directive) {
    const int64_t value = ReadSigned(directive.size);
    const auto bits = static_cast<uint64_t>(value);
    PutInteger(directive, directive.Sign(value < 0), value < 0 ? 0 - bits : bits);
  }

  void PutInteger(const Directive& directive, std::string_view sign, uint64_t magnitude) {
    const char conversion = ToLowerAscii(directive.conversion);
    const int base = conversion == 'x' ? 16 : conversion == 'o' ? 8 : 10;
    char text[kNumberTextSize];
    char* end = magnitude ? std::to_chars(text, std::end(text), magnitude, base).ptr : text;

    Number number = {.sign = sign, .digits = {text, end}};
    const size_t min_digits = directive.precision.value_or(1);
    number.leading_zeros = min_digits - std::min(number.digits.size(), min_digits);
    if (directive.alternate && base == 16 && magnitude != 0) number.radix = "0x";
    if (directive.alternate && base == 8 && number.leading_zeros == 0) number.leading_zeros = 1;
    PutNumber(directive, number, directive.zero_padded && !directive.precision);
  }

  void PutFloat(const Directive& directive, double value) {
    const std::string_view sign = directive.Sign(std::signbit(value));
    if (!std::isfinite(value))
      return PutNumber(directive, {.sign = sign, .digits = std::isnan(value) ? "nan" : "inf"},
                       false);
    FloatDigits digits;
    Number number = digits.Convert(std::fabs(value), directive);
    number.sign = sign;
    if (directive.alternate && number.digits.find('.') == std::string_view::npos)
      number.point = ".";
    PutNumber(directive, number, directive.zero_padded);
  }

  void PutNumber(const Directive& directive, const Number& number, bool zero_padded) {
    const auto put = [&](std::string_view piece) {
      for (const char c : piece) Put(directive.IsUpperCase() ? ToUpperAscii(c) : c);
    };
    const size_t padding = directive.width - std::min(number.size(), directive.width);
    const size_t left_padding = directive.left_aligned ? 0 : padding;
    Fill(' ', zero_padded ? 0 : left_padding);
    put(number.sign);
    put(number.radix);
    Fill('0', number.leading_zeros + (zero_padded ? left_padding : 0));
    put(number.digits);
    put(number.point);
    Fill('0', number.trailing_zeros);
    put(number.exponent);
    Fill(' ', padding - left_padding);
  }

  void Put(char c) {
    if (length_ < output_.size()) output_[length_] = c;
    ++length_;
  }

  void Fill(char c, size_t count) {
    while (count-- > 0) Put(c);
  }

  std::span<char> output_;
  size_t length_ = 0;
  const char* format_;
  va_list arguments_;
};

}  // namespace

core::FormatResult core::Format(std::span<char> output, const char* format, va_list arguments) {
  return Formatter(output, format, arguments).Run();
}

int KV_FormatToBuffer(char* buffer, size_t size, const char* format, ...) {
  const size_t room = size > 0 ? size - 1 : 0;
  va_list arguments;
  va_start(arguments, format);
  const core::FormatResult result = core::Format({buffer, room}, format, arguments);
  va_end(arguments);
  if (size > 0) buffer[std::min(result.length, room)] = 0;
  return result.refusal || result.length > INT32_MAX ? -1 : static_cast<int>(result.length);
}
