/*
 * Splits data into words by moving `position_` forward only, with the end checked before each byte
 * is read. ReadWord does the splitting and treats string brackets as plain delimiters; GetWord
 * builds on it and extends an opening bracket to the whole string.
 */
#include "pdf/objects/word_reader.h"

#include "pdf/objects/syntax.h"

CKV_ByteStringView PDF_SyntaxWordReader::TextFrom(size_t start) const {
  return CKV_ByteStringView(data_.subspan(start, position_ - start));
}

template <typename Predicate>
void PDF_SyntaxWordReader::SkipWhile(Predicate matches) {
  while (!AtEnd() && matches(data_[position_])) ++position_;
}

void PDF_SyntaxWordReader::SkipSpaceAndComments() {
  SkipWhile(PDF_IsWhiteSpace);
  while (!AtEnd() && data_[position_] == '%') {
    SkipWhile([](uint8_t byte) { return byte != '\r' && byte != '\n'; });
    SkipWhile(PDF_IsWhiteSpace);
  }
}

void PDF_SyntaxWordReader::SkipHexString() {
  SkipWhile([](uint8_t byte) { return byte != '>'; });
  if (!AtEnd()) ++position_;
}

void PDF_SyntaxWordReader::SkipLiteralString() {
  // The opening bracket is already consumed, so the depth starts at 1. "(a(b)c)" ends at its last
  // bracket, where the depth returns to 0.
  for (size_t depth = 1; depth > 0 && !AtEnd();) {
    const uint8_t byte = data_[position_++];
    if (byte == '(') ++depth;
    if (byte == ')') --depth;
    // The escaped byte is skipped unseen, so "\)" does not close the string.
    if (byte == '\\' && !AtEnd()) ++position_;
  }
}

PDF_Word PDF_SyntaxWordReader::ReadWord() {
  SkipSpaceAndComments();
  if (AtEnd()) return {};

  const size_t start = position_;
  const uint8_t first = data_[start];
  if (!PDF_IsDelimiter(first)) {
    SkipWhile(PDF_IsNumeric);
    // A word is a number only if its numeric run reaches its end: "12" is one, "12a" and "a12" are
    // keywords.
    const size_t end_of_number = position_;
    SkipWhile(PDF_IsWordByte);
    return {TextFrom(start),
            position_ == end_of_number ? PDF_WordKind::kNumber : PDF_WordKind::kKeyword};
  }

  ++position_;
  if (first == '/') {
    SkipWhile(PDF_IsWordByte);
    return AtEnd() ? PDF_Word() : PDF_Word{TextFrom(start), PDF_WordKind::kName};
  }
  if ((first == '<' || first == '>') && !AtEnd() && data_[position_] == first) ++position_;
  return {TextFrom(start), PDF_WordKind::kDelimiter};
}

CKV_ByteStringView PDF_SyntaxWordReader::GetWord() {
  const CKV_ByteStringView word = PDF_GetNextWord(*this).text;
  if (word != "<" && word != "(") return word;
  // Steps back over the one-byte bracket to include it. "<<" arrives as a different word and so
  // never gets here.
  const size_t start = position_ - 1;
  if (word == "<") {
    SkipHexString();
  } else {
    SkipLiteralString();
  }
  return TextFrom(start);
}

PDF_Word PDF_GetNextWord(PDF_SyntaxWordReader& reader) { return reader.ReadWord(); }
