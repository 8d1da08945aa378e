/*
 * Writes an XML tree as one line of text, and parses text that arrives in blocks of a chosen size.
 * The dump recurses through the child elements and escapes text and attribute values on the way.
 * The block source hands the parser one separately allocated block after another, so that tokens
 * can be split at any place a test likes.
 */
#include "tests/support/core/xml_dump.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

std::string Escaped(CKV_WideStringView text) {
  std::string result;
  for (const char16_t unit : text) {
    char code[8];
    // Either format takes the same argument, and the longest result, {FFFF}, fits with its
    // terminator. A unit of 0xE9 becomes {E9}.
    std::snprintf(code, sizeof code, unit >= ' ' && unit <= '~' ? "%c" : "{%X}", unit);
    result += code;
  }
  return result;
}

// Each block is a copy of its own, so that the sanitizer sees a read of a stale one.
class BlockSource final : public IKV_BufferRead {
 public:
  BlockSource(std::string_view data, size_t block_size) : data_(data), block_size_(block_size) {}

  void Release() override {}
  bool IsEOF() override { return position_ == data_.size(); }
  int64_t GetPosition() override { return static_cast<int64_t>(position_); }
  size_t ReadBlock(void*, size_t) override { return 0; }

  // "abcde" in blocks of 2 gives "ab", "cd" and "e", then false with "e" still current. The block
  // size must be above 0, or the position would never advance.
  bool ReadNextBlock(bool restart) override {
    if (restart) position_ = 0;
    if (IsEOF()) return false;
    const std::string_view next = data_.substr(position_, block_size_);
    // Assigning a new vector frees the old block, so pointers from GetBlockBuffer end here.
    block_ = std::vector<uint8_t>(next.begin(), next.end());
    position_ += next.size();
    return true;
  }

  const uint8_t* GetBlockBuffer() override { return block_.data(); }
  size_t GetBlockSize() override { return block_.size(); }
  // The position is already past the block: after "cd" it is 4, and the block began at 2.
  int64_t GetBlockOffset() override { return GetPosition() - std::ssize(block_); }

 private:
  const std::string_view data_;
  const size_t block_size_;
  size_t position_ = 0;
  std::vector<uint8_t> block_;
};

}  // namespace

std::string DumpXml(const CXML_Element* element) {
  if (!element) return "null";
  std::string result = element->GetTagName(/*qualified=*/true).c_str();
  for (const CXML_AttrItem& item : element->GetAttributes()) {
    result += ' ';
    if (!item.prefix.IsEmpty()) result.append(item.prefix.view().AsStd()).append(":");
    result.append(item.name.view().AsStd()).append("='" + Escaped(item.value) + "'");
  }
  for (int32_t i = 0; i < element->CountChildren(); ++i) {
    // A child without text content is taken as an element and dumped by recursion.
    const CXML_Content* content = element->GetContent(i);
    result += i == 0 ? '(' : ' ';
    result += content ? '"' + Escaped(content->text) + '"' : DumpXml(element->GetElement(i));
  }
  // An element without children gets no parentheses at all.
  return element->CountChildren() > 0 ? result + ')' : result;
}

CXML_ElementPtr ParseXmlInBlocks(std::string_view xml, size_t block_size,
                                 CXML_Parser::Options options) {
  BlockSource source(xml, block_size);
  return CXML_Parser(source, nullptr, options).ParseRoot();
}
