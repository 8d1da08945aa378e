/*
 * Parses PDF text by recursive descent, one word at a time. Object takes a word and picks the kind
 * from it, and Array and Dictionary call back into it one level deeper. The shared position moves
 * forward with each word, and the methods that only try something put it back when the try fails.
 * A null result passes up through the enclosing containers, so one bad part fails the whole
 * object.
 */
#include "tests/support/pdf/object_reader.h"

#include <charconv>
#include <string>
#include <utility>

#include "pdf/filters/decoders.h"
#include "pdf/objects/syntax.h"
#include "pdf/objects/word_reader.h"

namespace {

// Bounds the recursion, so deeply nested input gives null instead of exhausting the stack.
constexpr int kMaxDepth = 256;

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Takes the escape behind a backslash from the front of `text`.
void Unescape(std::string_view& text, std::string& out) {
  // Drops the CR of a CR LF pair, so that the two count as one line break, which is skipped below.
  // `text` must not be empty here.
  if (text.starts_with("\r\n")) text.remove_prefix(1);
  if (IsOctal(text[0])) {
    int value = 0;
    // Takes at most three digits and stops early at any other character: \101 gives 65, an "A",
    // while \18 gives the byte 1 and leaves the 8 as text.
    for (int i = 0; i < 3 && !text.empty() && IsOctal(text[0]); ++i, text.remove_prefix(1))
      value = value * 8 + text[0] - '0';
    out += static_cast<char>(value);
    return;
  }
  // The two strings run in parallel: "t" is found at index 2, which picks the tab. Any other
  // character stands for itself, except a line break, which adds nothing.
  const size_t control = std::string_view("nrtbf").find(text[0]);
  if (control != std::string_view::npos) {
    out += "\n\r\t\b\f"[control];
  } else if (text[0] != '\r' && text[0] != '\n') {
    out += text[0];
  }
  text.remove_prefix(1);
}

PDF_Owned<> LiteralString(std::string_view word) {
  std::string bytes;
  for (std::string_view text = word.substr(1, word.size() - 2); !text.empty();) {
    const char c = text[0];
    text.remove_prefix(1);
    // A backslash at the very end has nothing to escape and is kept as a byte.
    if (c == '\\' && !text.empty()) {
      Unescape(text, bytes);
    } else {
      bytes += c;
    }
  }
  return PDF_New<CPDF_String>(CKV_ByteStringView(bytes));
}

PDF_Owned<> HexString(std::string_view word) {
  HeapArray<uint8_t> bytes;
  if (PDF_HexDecode(CKV_ByteStringView(word).span(), bytes) == kDecodeFailed) return nullptr;
  return PDF_New<CPDF_String>(CKV_ByteStringView(std::as_const(bytes).span()), /*hex=*/true);
}

}  // namespace

std::string_view ObjectReader::Word() {
  if (position_ >= text_.size()) return {};
  // The word reader sees only the rest of the text, so its position is relative and is added to
  // ours.
  PDF_SyntaxWordReader reader(CKV_ByteStringView(text_.substr(position_)).span());
  const std::string_view word = reader.GetWord().AsStd();
  position_ += reader.position();
  return word;
}

bool ObjectReader::Accept(std::string_view word) {
  const size_t start = position_;
  if (Word() == word) return true;
  position_ = start;
  return false;
}

// The whole word must be a number that fits 32 bits: "1.5", "-1" and 4294967296 are all refused,
// and the position goes back.
std::optional<uint32_t> ObjectReader::Unsigned() {
  const size_t start = position_;
  const std::string_view word = Word();
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error == std::errc() && end == word.data() + word.size()) return value;
  position_ = start;
  return std::nullopt;
}

PDF_Owned<> ObjectReader::Object(int depth) {
  // A reference starts like a number, so it has to be tried first. In "[1 2 3]" the try reads 1
  // and 2, finds no R, and goes back so that 1 is read as a number.
  if (PDF_Owned<> reference = Reference()) return reference;
  const std::string_view word = Word();
  if (word.empty() || depth > kMaxDepth) return nullptr;
  if (word == "[") return Array(depth);
  // Must come before the test for a single "<", which would take a dictionary for a hex string.
  if (word == "<<") return Dictionary(depth);
  if (word == "null") return PDF_New<CPDF_Null>();
  if (word == "true" || word == "false") return PDF_New<CPDF_Boolean>(word == "true");
  if (word[0] == '/') return PDF_New<CPDF_Name>(PDF_DecodeName(word.substr(1)));
  if (word[0] == '(') return LiteralString(word);
  if (word[0] == '<') return HexString(word);
  if (PDF_IsNumeric(word[0])) return PDF_New<CPDF_Number>(CKV_ByteStringView(word));
  return nullptr;
}

PDF_Owned<> ObjectReader::Reference() {
  const size_t start = position_;
  const std::optional<uint32_t> number = Unsigned();
  const std::optional<uint32_t> generation = number ? Unsigned() : std::nullopt;
  if (generation && Accept("R")) return PDF_New<CPDF_Reference>(holder_, *number, *generation);
  position_ = start;
  return nullptr;
}

PDF_Owned<> ObjectReader::Array(int depth) {
  auto array = PDF_New<CPDF_Array>();
  while (array && !Accept("]")) {
    if (!array->Add(Object(depth + 1))) return nullptr;
  }
  return array;
}

PDF_Owned<> ObjectReader::Dictionary(int depth) {
  auto dictionary = PDF_NewDictionary();
  while (dictionary && !Accept(">>")) {
    const std::string_view key = Word();
    // A key that is not a name leaves the value null, which ends the loop. This also covers text
    // that ends before ">>", where the word is empty.
    PDF_Owned<> value = key.starts_with('/') ? Object(depth + 1) : nullptr;
    if (!value || !dictionary->SetAt(PDF_DecodeName(key.substr(1)), std::move(value)))
      return nullptr;
  }
  return dictionary;
}
