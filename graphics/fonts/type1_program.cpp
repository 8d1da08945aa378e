/*
 * Takes a Type 1 font from raw file bytes to lists of its charstrings. JoinSegments drops the PFB
 * headers, DecryptPrivate then finds and decrypts what follows eexec, and ReadPrivate scans that
 * text with PrivateReader. The names and data that ReadPrivate lists are views of the text it was
 * given, so that buffer must outlive both lists. It leaves the charstring bytes as they are
 * stored.
 */
#include "graphics/fonts/type1_program.h"

#include <algorithm>
#include <string_view>

#include "core/byte_reader.h"

namespace fonts::charstrings {
namespace {

bool IsSpace(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0;
}
bool IsHexDigit(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Needs a hexadecimal digit. Setting bit 0x20 folds capitals to lower case, so 'F' becomes 'f' and
// gives 15.
uint8_t HexValue(uint8_t c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
// A reader of the tokens of the decrypted private part.
class PrivateReader {
 public:
  explicit PrivateReader(std::span<const uint8_t> text) : text_(text) {}

  bool AtEnd() {
    SkipSpace();
    return at_ >= text_.size();
  }
  size_t position() const { return at_; }
  void Seek(size_t at) { at_ = at; }

  // A string, a comment or a hexadecimal string is one token.
  std::string_view Token() {
    SkipSpace();
    const size_t start = at_;
    if (at_ < text_.size() && (text_[at_] == '(' || text_[at_] == '%' || text_[at_] == '<')) {
      SkipDelimited();
      return {reinterpret_cast<const char*>(text_.data() + start), at_ - start};
    }
    // A delimiter is stepped over even when nothing follows it, so a token is empty only at the
    // end of the text and a loop over tokens moves forward. A name keeps its slash: "/A 12" gives
    // "/A", then "12".
    if (at_ < text_.size() && (text_[at_] == '/' || IsDelimiter(text_[at_]))) ++at_;
    while (at_ < text_.size() && !IsSpace(text_[at_]) && !IsDelimiter(text_[at_])) ++at_;
    return {reinterpret_cast<const char*>(text_.data() + start), at_ - start};
  }

  std::optional<int64_t> Integer() {
    const std::string_view token = Token();
    // Nine characters at most keep the value far from overflow. The token is consumed even when it
    // is not a number, so a caller that wants it back must seek.
    if (token.empty() || token.size() > 9) return std::nullopt;
    int64_t value = 0;
    size_t i = token[0] == '-' ? 1 : 0;
    if (i == token.size()) return std::nullopt;
    for (; i < token.size(); ++i) {
      if (token[i] < '0' || token[i] > '9') return std::nullopt;
      value = value * 10 + (token[i] - '0');
    }
    return token[0] == '-' ? -value : value;
  }

  // The binary after RD (or -|) and one space.
  std::optional<std::span<const uint8_t>> Binary(int64_t length) {
    Token();
    // The first test on `at_` keeps the subtraction from wrapping below zero. Exactly one byte is
    // then skipped, not a run of spaces, because the data itself may begin with a byte that looks
    // like one. With the space at 10 and a length of 3, the data is 11 to 13 and reading goes on
    // at 14.
    if (length < 0 || at_ + 1 > text_.size() || size_t(length) > text_.size() - at_ - 1)
      return std::nullopt;
    const auto bytes = text_.subspan(at_ + 1, static_cast<size_t>(length));
    at_ += 1 + static_cast<size_t>(length);
    return bytes;
  }

 private:
  static bool IsDelimiter(uint8_t c) {
    return c == '/' || c == '[' || c == ']' || c == '{' || c == '}' || c == '(' || c == ')' ||
           c == '<' || c == '>' || c == '%';
  }
  void SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
  }
  void SkipDelimited() {
    const uint8_t open = text_[at_++];
    if (open == '%') {
      while (at_ < text_.size() && text_[at_] != '\r' && text_[at_] != '\n') ++at_;
      return;
    }
    if (open == '<') {
      while (at_ < text_.size() && text_[at_++] != '>') {
      }
      return;
    }
    // Parentheses nest: in "(a(b)c)" the depth goes 1, 2, 1, 0, and the last one is consumed too.
    for (int32_t depth = 1; at_ < text_.size() && depth > 0; ++at_) {
      if (text_[at_] == '\\') {
        ++at_;  // an escaped character, which may be the last
      } else {
        depth += text_[at_] == '(' ? 1 : text_[at_] == ')' ? -1 : 0;
      }
    }
    // A backslash as the final byte moves `at_` one past the end, which would break the size
    // arithmetic in Token.
    at_ = std::min(at_, text_.size());
  }

  std::span<const uint8_t> text_;
  size_t at_ = 0;
};

}  // namespace

void Decrypt(std::span<uint8_t> bytes, uint16_t key) {
  for (uint8_t& byte : bytes) {
    const uint8_t plain = byte ^ static_cast<uint8_t>(key >> 8);
    // The next key is made from the encrypted byte, so this must come before `byte` is
    // overwritten.
    key = static_cast<uint16_t>((byte + key) * 52845u + 22719u);
    byte = plain;
  }
}

bool IsType1(std::span<const uint8_t> font) {
  std::span<const uint8_t> text = font;
  // A PFB header is six bytes: the marker, the type and a four-byte length.
  if (text.size() >= 6 && text[0] == 0x80 && text[1] == 1) text = text.subspan(6);
  auto starts = [&](std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
  };
  return starts("%!PS-AdobeFont") || starts("%!FontType");
}

bool JoinSegments(std::span<const uint8_t> font, HeapArray<uint8_t>& joined) {
  if (font.size() < 2 || font[0] != 0x80) return joined.Assign(font);
  HeapArray<uint8_t> out;
  if (!out.AllocateUninitialized(font.size())) return false;
  size_t size = 0;
  ByteReader in(font);
  while (in.remaining() >= 2) {
    const auto marker = in.U8();
    const auto type = in.U8();
    if (*marker != 0x80 || *type == 3) break;
    const auto length = in.U32LE();
    if (!length) break;
    // A length beyond the end of the file is cut to what is left, so a truncated last segment is
    // still kept. The output cannot outgrow its buffer, since it is the input less the headers.
    const auto bytes = in.Bytes(std::min<size_t>(*length, in.remaining()));
    std::ranges::copy(*bytes, out.begin() + size);
    size += bytes->size();
  }
  out.Truncate(size);
  joined = std::move(out);
  return true;
}

bool DecryptPrivate(std::span<const uint8_t> program, HeapArray<uint8_t>& plain) {
  constexpr std::string_view kEexec = "eexec";
  const auto found = std::search(program.begin(), program.end(), kEexec.begin(), kEexec.end());
  if (found == program.end()) return false;
  std::span<const uint8_t> rest(found + kEexec.size(), program.end());
  while (!rest.empty() && IsSpace(rest[0])) rest = rest.subspan(1);
  // Four hexadecimal digits in a row mark the text form; anything else is taken as binary.
  const bool hex = rest.size() >= 4 && std::all_of(rest.begin(), rest.begin() + 4, IsHexDigit);
  if (!plain.AllocateUninitialized(rest.size())) return false;
  size_t size = 0;
  if (hex) {
    int32_t high = -1;
    // Spaces may fall anywhere, even between the two digits of a byte; any other character ends
    // the data. "4A 6" gives only 0x4A, as an unpaired last digit is dropped.
    for (const uint8_t c : rest) {
      if (!IsHexDigit(c)) {
        if (IsSpace(c)) continue;
        break;
      }
      if (high < 0) {
        high = HexValue(c);
      } else {
        plain[size++] = static_cast<uint8_t>(high << 4 | HexValue(c));
        high = -1;
      }
    }
  } else {
    std::ranges::copy(rest, plain.begin());
    size = rest.size();
  }
  plain.Truncate(size);
  Decrypt(plain, kEexecKey);
  return true;
}

bool ReadPrivate(std::span<const uint8_t> text, HeapArray<Type1Charstring>& subrs,
                 HeapArray<Type1Charstring>& glyphs, int64_t& len_iv) {
  PrivateReader reader(text);
  enum class Section { kOther, kSubrs, kGlyphs } section = Section::kOther;
  while (!reader.AtEnd()) {
    const std::string_view token = reader.Token();
    if (token == "/lenIV") {
      if (const auto value = reader.Integer()) len_iv = *value;
    } else if (token == "/Subrs") {
      section = Section::kSubrs;
    } else if (token == "/CharStrings") {
      section = Section::kGlyphs;
    } else if ((token == "dup" && section == Section::kSubrs) ||
               (token.size() > 1 && token[0] == '/' && section == Section::kGlyphs)) {
      // If no number and binary section follow, reading resumes here, so the tokens tried as
      // numbers are looked at again as possible keywords.
      const size_t after = reader.position();
      // Glyphs have no number; the 0 lets one test below serve both sections.
      const auto number = section == Section::kSubrs ? reader.Integer() : 0;
      const auto length = reader.Integer();
      const auto data = number && length ? reader.Binary(*length) : std::nullopt;
      if (!data) {
        reader.Seek(after);
        continue;
      }
      HeapArray<Type1Charstring>& list = section == Section::kSubrs ? subrs : glyphs;
      if (!list.Resize(list.size() + 1)) return false;
      // `after` is the end of the token, so this is the name without its slash.
      const auto name = section == Section::kGlyphs
                            ? text.subspan(after - token.size() + 1, token.size() - 1)
                            : std::span<const uint8_t>();
      list[list.size() - 1] = {*number, name, *data};
    }
  }
  // Subroutines may come in any order; those with the same number keep the order in which they
  // were read.
  std::stable_sort(
      subrs.begin(), subrs.end(),
      [](const Type1Charstring& a, const Type1Charstring& b) { return a.number < b.number; });
  return true;
}

}  // namespace fonts::charstrings
