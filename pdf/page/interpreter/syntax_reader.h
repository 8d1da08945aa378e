// Cuts content-stream syntax (ISO 32000-1, 7.2 and 7.8.2) into operands and operators.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/buffers/binary_buffer.h"
#include "pdf/page/form_content.h"
#include "pdf/page/interpreter/container_stack.h"
#include "pdf/page/interpreter/operand_stack.h"

namespace pdf {

// The data comes in pieces that may be cut anywhere. No byte sequence is an error.
class SyntaxReader {
 public:
  static constexpr size_t kMaxWordSize = 255;
  static constexpr int32_t kMaxStringSize = 32767;

  // `names`, unless null, receives every name as it is written.
  SyntaxReader(OperandStack& operands, ContainerStack& containers, CPDF_FormContent::NameMap* names)
      : operands_(operands), containers_(containers), names_(names) {}

  bool ReserveString(int32_t size) { return string_.EstimateSize(size); }

  // Stores operands until it meets an operator, and leaves in `data` what follows that. The answer
  // lasts until the next call, and is empty when the data ran out first.
  CKV_ByteStringView ReadToOperator(std::span<const uint8_t>& data);

  // Closes the token with which the data ended, and answers it if it is an operator.
  CKV_ByteStringView Finish();

 private:
  using Cursor = const uint8_t*;

  enum class State : uint8_t {
    kIdle,
    kComment,
    kName,
    kKeyword,
    kNumber,
    kAfterLess,
    kAfterGreater,
    kHexString,
    kLiteralString,
  };
  enum class Escape : uint8_t { kNone, kBackslash, kOneDigit, kTwoDigits, kCarriageReturn };

  void ReadDelimiter(uint8_t byte);
  bool ContinueToken(Cursor& at, Cursor end, CKV_ByteStringView& word);
  void ReadOtherToken(Cursor& at, Cursor end);
  bool ReadShortNumber(Cursor& at, Cursor end);

  // Whether the word ended before the data did. If so, `word` is all of it.
  template <bool (*kContinues)(uint8_t)>
  bool ReadWord(Cursor& at, Cursor end, CKV_ByteStringView& word);
  void KeepWordPart(Cursor begin, Cursor end);
  CKV_ByteStringView TakeKeptWord();

  void ReadHexString(Cursor& at, Cursor end);
  void ReadLiteralString(Cursor& at, Cursor end);
  void ReadStringByte(uint8_t byte);
  bool ReadEscapeByte(uint8_t byte);

  void FinishName(CKV_ByteStringView word);
  void FinishNumber(CKV_ByteStringView word);
  bool FinishConstant(CKV_ByteStringView word);
  bool FinishLongConstant(CKV_ByteStringView word);
  void FinishHexString();
  void FinishLiteralString();

  OperandStack& operands_;
  ContainerStack& containers_;
  CPDF_FormContent::NameMap* const names_;

  State state_ = State::kIdle;
  std::array<uint8_t, kMaxWordSize> word_;  // only a word that is cut in two is copied here
  size_t word_size_ = 0;
  CKV_BinaryBuffer string_;
  size_t open_parentheses_ = 0;
  Escape escape_ = Escape::kNone;
  uint8_t octal_ = 0;
};

}  // namespace pdf
