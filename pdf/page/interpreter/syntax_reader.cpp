#include "pdf/page/interpreter/syntax_reader.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>

#include "core/strings/number_text.h"
#include "pdf/objects/syntax.h"

namespace pdf {
namespace {

constexpr bool IsOctalDigit(uint8_t byte) { return byte >= '0' && byte <= '7'; }

constexpr uint8_t Unescape(uint8_t byte) {
  switch (byte) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'b': return '\b';
    case 'f': return '\f';
    default: return byte;
  }
}

// Two numbers that have run together, as in "1-2.5": a minus between a digit and the point.
bool IsGarbledReal(std::string_view word) {
  bool after_digit = false, minus_after_digit = false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '.' && i > 0) return minus_after_digit;
    minus_after_digit |= after_digit && word[i] == '-';
    after_digit |= IsAsciiDigit(word[i]);
  }
  return false;
}

}  // namespace

// Answers whether the keyword is an operand.
inline bool SyntaxReader::FinishConstant(CKV_ByteStringView word) {
  // Operators are nearly all shorter than the constants, and are told apart without a call.
  return word.size() >= 4 && FinishLongConstant(word);
}

CKV_ByteStringView SyntaxReader::ReadToOperator(std::span<const uint8_t>& data) {
  Cursor at = data.data();
  const Cursor end = at + data.size();
  CKV_ByteStringView word;
  while (at != end) {
    if (state_ != State::kIdle) {
      if (ContinueToken(at, end, word)) break;
      continue;
    }
    const PDF_CharClass byte_class = PDF_SyntaxCharClass[*at];
    // Numbers are most of the tokens, and are told apart first.
    if (byte_class == PDF_CharClass::kNumeric) {
      if (!ReadShortNumber(at, end)) state_ = State::kNumber;
      continue;
    }
    switch (byte_class) {
      case PDF_CharClass::kWhiteSpace: ++at; break;
      case PDF_CharClass::kDelimiter: ReadDelimiter(*at++); break;
      case PDF_CharClass::kNumeric: break;
      case PDF_CharClass::kRegular:
        state_ = State::kKeyword;
        if (ReadWord<PDF_IsWordByte>(at, end, word) && !FinishConstant(word)) {
          data = {at, end};
          return word;
        }
        break;
    }
  }
  data = {at, end};
  return at == end ? CKV_ByteStringView() : word;
}

// Goes on with a token that a delimiter began, or that the last piece of data cut. Answers whether
// it was an operator, which is then in `word`.
bool SyntaxReader::ContinueToken(Cursor& at, Cursor end, CKV_ByteStringView& word) {
  if (state_ == State::kNumber) {
    if (ReadWord<PDF_IsNumeric>(at, end, word)) FinishNumber(word);
  } else if (state_ != State::kKeyword) {
    ReadOtherToken(at, end);
  } else if (ReadWord<PDF_IsWordByte>(at, end, word) && !FinishConstant(word)) {
    return true;
  }
  return false;
}

CKV_ByteStringView SyntaxReader::Finish() {
  const CKV_ByteStringView word = TakeKeptWord();
  switch (std::exchange(state_, State::kIdle)) {
    case State::kKeyword: return FinishConstant(word) ? CKV_ByteStringView() : word;
    case State::kName: FinishName(word); break;
    case State::kNumber: FinishNumber(word); break;
    case State::kHexString: FinishHexString(); break;
    case State::kLiteralString: FinishLiteralString(); break;
    default: break;
  }
  return {};
}

void SyntaxReader::ReadDelimiter(uint8_t byte) {
  switch (byte) {
    case '%': state_ = State::kComment; break;
    case '/': state_ = State::kName; break;
    case '<': state_ = State::kAfterLess; break;
    case '>': state_ = State::kAfterGreater; break;
    case '[': containers_.BeginArray(); break;
    case ']': containers_.End(PDF_ObjectType::kArray); break;
    case '(':
      string_.Clear();
      open_parentheses_ = 1;
      escape_ = Escape::kNone;
      state_ = State::kLiteralString;
      break;
  }
}

void SyntaxReader::ReadOtherToken(Cursor& at, Cursor end) {
  switch (state_) {
    case State::kComment:
      at = std::find_if(at, end, [](uint8_t byte) { return byte == '\n' || byte == '\r'; });
      if (at != end) state_ = State::kIdle;
      break;
    case State::kName:
      if (CKV_ByteStringView word; ReadWord<PDF_IsWordByte>(at, end, word)) FinishName(word);
      break;
    case State::kAfterLess:
      string_.Clear();
      state_ = *at == '<' ? State::kIdle : State::kHexString;
      if (state_ == State::kHexString) break;
      ++at;
      containers_.BeginDictionary();
      break;
    case State::kAfterGreater:
      state_ = State::kIdle;
      if (*at != '>') break;
      ++at;
      containers_.End(PDF_ObjectType::kDictionary);
      break;
    case State::kHexString: ReadHexString(at, end); break;
    default: ReadLiteralString(at, end); break;
  }
}

// Most operands are short numbers that stand outside any container and end before the data does.
// Any other number, and one that goes on past the short form, is left to the word reader.
inline bool SyntaxReader::ReadShortNumber(Cursor& at, Cursor end) {
  if (!containers_.empty()) return false;
  KV_ShortNumber number;
  // Far from the end of the data, as nearly all are, the number is read without end tests, and
  // always ends before the data does.
  const size_t room = static_cast<size_t>(end - at);
  const bool has_room = room >= kShortNumberRoom;
  const size_t size =
      has_room ? KV_ReadShortNumberWithRoom(at, number) : KV_ReadShortNumber({at, end}, number);
  if (size == 0 || (!has_room && size == room) || PDF_IsNumeric(at[size])) return false;
  // Nearly always a space follows, which is taken at once, without a turn of the state machine.
  at += size + PDF_IsWhiteSpace(at[size]);
  if (number.is_integer) {
    operands_.PushInteger(number.integer);
  } else {
    operands_.PushReal(number.real);
  }
  return true;
}

template <bool (*kContinues)(uint8_t)>
inline bool SyntaxReader::ReadWord(Cursor& at, Cursor end, CKV_ByteStringView& word) {
  const Cursor begin = at;
  while (at != end && kContinues(*at)) ++at;
  if (at != end && word_size_ == 0) {
    word =
        CKV_ByteStringView(begin, static_cast<int32_t>(std::min<size_t>(at - begin, kMaxWordSize)));
  } else {
    KeepWordPart(begin, at);
    if (at == end) return false;
    word = TakeKeptWord();
  }
  state_ = State::kIdle;
  return true;
}

void SyntaxReader::KeepWordPart(Cursor begin, Cursor end) {
  const size_t size = std::min<size_t>(end - begin, kMaxWordSize - word_size_);
  std::copy_n(begin, size, word_.begin() + word_size_);
  word_size_ += size;
}

CKV_ByteStringView SyntaxReader::TakeKeptWord() {
  return {word_.data(), static_cast<int32_t>(std::exchange(word_size_, 0))};
}

void SyntaxReader::ReadHexString(Cursor& at, Cursor end) {
  const Cursor close = std::find(at, end, '>');
  string_.Append({at, close});
  at = close;
  if (at == end) return;
  ++at;
  state_ = State::kIdle;
  FinishHexString();
}

void SyntaxReader::ReadLiteralString(Cursor& at, Cursor end) {
  while (at != end && state_ == State::kLiteralString) {
    if (escape_ == Escape::kNone) {
      ReadStringByte(*at++);
    } else if (ReadEscapeByte(*at)) {
      ++at;
    }
  }
}

void SyntaxReader::ReadStringByte(uint8_t byte) {
  if (byte == ')' && --open_parentheses_ == 0) {
    state_ = State::kIdle;
    return FinishLiteralString();
  }
  if (byte == '(') ++open_parentheses_;
  if (string_.GetSize() >= kMaxStringSize && byte != '(' && byte != ')') return;
  if (byte == '\\') {
    escape_ = Escape::kBackslash;
  } else {
    string_.AppendByte(byte);
  }
}

// Answers whether the byte belongs to the escape sequence.
bool SyntaxReader::ReadEscapeByte(uint8_t byte) {
  const Escape escape = std::exchange(escape_, Escape::kNone);
  if (escape == Escape::kCarriageReturn) return byte == '\n';
  if (IsOctalDigit(byte)) {
    octal_ = static_cast<uint8_t>((escape == Escape::kBackslash ? 0 : octal_ * 8) + byte - '0');
    if (escape == Escape::kBackslash) escape_ = Escape::kOneDigit;
    if (escape == Escape::kOneDigit) escape_ = Escape::kTwoDigits;
    if (escape == Escape::kTwoDigits) string_.AppendByte(octal_);
    return true;
  }
  if (escape != Escape::kBackslash) {
    string_.AppendByte(octal_);
    return false;
  }
  if (byte == '\r') escape_ = Escape::kCarriageReturn;
  if (byte != '\r' && byte != '\n') string_.AppendByte(Unescape(byte));
  return true;
}

void SyntaxReader::FinishName(CKV_ByteStringView word) {
  if (names_) names_->SetAt(word, 1);
  if (word.AsStd().find('#') == std::string_view::npos) return containers_.AddName(word);
  containers_.AddName(PDF_DecodeName(word));
}

inline void SyntaxReader::FinishNumber(CKV_ByteStringView word) {
  if (!containers_.empty()) {
    containers_.AddObject(PDF_New<CPDF_Number>(word));
    return;
  }
  bool is_integer;
  int32_t bits;
  KV_StringToNumber(word, is_integer, &bits);
  if (is_integer) {
    operands_.PushInteger(bits);
  } else if (!IsGarbledReal(word.AsStd())) {
    operands_.PushReal(std::bit_cast<float>(bits));
  }
}

// The constants for FinishConstant, which has checked the length.
bool SyntaxReader::FinishLongConstant(CKV_ByteStringView word) {
  if (word == "true" || word == "false") {
    containers_.AddObject(PDF_New<CPDF_Boolean>(word == "true"));
  } else if (word == "null") {
    containers_.AddObject(PDF_New<CPDF_Null>());
  } else {
    return false;
  }
  return true;
}

void SyntaxReader::FinishHexString() {
  // The bytes take the place of their digits.
  const std::span<uint8_t> text = string_.span();
  size_t digits = 0;
  for (const uint8_t byte : text) {
    if (!PDF_IsHexDigit(byte)) continue;
    uint8_t& target = text[digits / 2];
    const int32_t value = PDF_HexDigitValue(byte);
    target = static_cast<uint8_t>(digits++ % 2 == 0 ? value << 4 : target | value);
  }
  const CKV_ByteStringView bytes(text.first((digits + 1) / 2));
  containers_.AddObject(PDF_New<CPDF_String>(CKV_ByteString(bytes), /*hex=*/true));
}

void SyntaxReader::FinishLiteralString() {
  containers_.AddObject(PDF_New<CPDF_String>(CKV_ByteString(CKV_ByteStringView(string_.span()))));
}

}  // namespace pdf
