// The reader behind CXML_Element::Parse. It looks one byte ahead and never goes back, so its
// source may be cut into blocks anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/buffers/text_buffer.h"
#include "core/charset/utf8_decoder.h"
#include "core/streams/stream.h"
#include "core/xml/xml_element.h"

class CXML_Parser {
 public:
  // See CXML_Element::Parse.
  struct Options {
    bool save_space_chars = false;
    bool keep_entity_refs = false;
    bool keep_line_breaks = false;
  };

  // Whether, after white space and a byte-order mark, the data goes on with '<'.
  static bool LooksLikeXml(std::span<const uint8_t> data);

  CXML_Parser(IKV_BufferRead& source, IKV_Allocator* allocator, Options options);

  CXML_ElementPtr ParseRoot();

  // Of the first byte that has not been consumed.
  int64_t GetOffset() const { return block_offset_ + static_cast<int64_t>(index_); }

 private:
  static constexpr int kEnd = -1;

  // Each answers a byte, or kEnd.
  int Peek() { return index_ < block_.size() || ReadNextBlock() ? block_[index_] : kEnd; }
  int Next() { return Peek() == kEnd ? kEnd : block_[index_++]; }
  // Consumes the next byte if it is the expected one.
  bool Accept(char expected);
  bool ReadNextBlock();

  void SkipWhiteSpace();
  void SkipPast(std::string_view delimiter);
  void SkipDeclaration();
  CXML_Name ReadName();
  uint32_t ReadReference();
  uint32_t ReadNumber(int radix);
  void ReadAttributeValue();

  CXML_ElementPtr ParseElement(int depth);
  void ParseAttributes(CXML_Element& element);
  void ParseContent(CXML_Element& element, int depth);
  void ParseChild(CXML_Element& parent, int depth);
  void FlushText(CXML_Element& element, bool trim);

  IKV_BufferRead& source_;
  IKV_Allocator* const allocator_;
  const Options options_;

  std::span<const uint8_t> block_;
  int64_t block_offset_ = 0;
  size_t index_ = 0;

  CKV_ByteTextBuffer name_;  // What the last ReadName points into.
  CKV_UTF8Decoder text_;     // The text run or the attribute value being read.
  CKV_WideTextBuffer line_breaks_;
};
