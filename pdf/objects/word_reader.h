// The tokenizer of the small languages that borrow PDF syntax: CMaps and calculator functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/strings/string_view.h"

enum class PDF_WordKind { kNone, kNumber, kKeyword, kDelimiter, kName };

struct PDF_Word {
  CKV_ByteStringView text;  // empty when there is no more word; a name keeps its slash
  PDF_WordKind kind = PDF_WordKind::kNone;
};

// Words are views into the data, which must outlive them. Nothing is an error: what is left open
// ends with the data.
class PDF_SyntaxWordReader {
 public:
  explicit PDF_SyntaxWordReader(std::span<const uint8_t> data) : data_(data) {}

  // The next word, where a literal or hexadecimal string is one word with its brackets.
  CKV_ByteStringView GetWord();

  size_t position() const { return position_; }

 private:
  friend PDF_Word PDF_GetNextWord(PDF_SyntaxWordReader& reader);

  bool AtEnd() const { return position_ >= data_.size(); }
  CKV_ByteStringView TextFrom(size_t start) const;

  template <typename Predicate>
  void SkipWhile(Predicate matches);
  void SkipSpaceAndComments();
  void SkipHexString();
  void SkipLiteralString();
  PDF_Word ReadWord();

  std::span<const uint8_t> data_;
  size_t position_ = 0;
};

// The next word, where the bracket of a string is a delimiter like any other, and "<<" and ">>"
// are one each. A name that runs into the end of the data is no word.
PDF_Word PDF_GetNextWord(PDF_SyntaxWordReader& reader);
