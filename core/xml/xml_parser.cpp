#include "core/xml/xml_parser.h"

#include <algorithm>
#include <utility>

#include "core/memory/allocated_object.h"
#include "core/strings/ascii.h"

namespace {

using namespace std::string_view_literals;

// Bounds the recursion, both here and in whatever walks or frees the tree.
constexpr int kMaxDepth = 512;

// The classes take a byte, or a negative value for the end of the input. 0xFE and 0xFF occur in
// UTF-16 byte-order marks and never in UTF-8.

constexpr bool IsSpace(int c) { return (c >= 0 && c <= ' ') || c >= 0xFE; }

constexpr bool IsLetter(int c) {
  return (ToLowerAscii(c) >= 'a' && ToLowerAscii(c) <= 'z') || (c >= 0x80 && c <= 0xFD);
}

constexpr bool IsNameStart(int c) { return IsLetter(c) || c == '_' || c == ':'; }

constexpr bool IsInName(int c) { return IsNameStart(c) || IsAsciiDigit(c) || c == '-' || c == '.'; }

// XML 1.0, 4.6. Any other name gives U+0000.
constexpr uint32_t PredefinedEntity(std::string_view name) {
  constexpr std::pair<std::string_view, char32_t> kEntities[] = {
      {"gt", '>'}, {"lt", '<'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
  for (const auto& [entity, character] : kEntities) {
    if (name == entity) return character;
  }
  return 0;
}

// With several colons, the prefix is what lies between the last two.
CXML_Name SplitName(std::string_view name) {
  const size_t colon = name.rfind(':');
  if (colon == name.npos) return {{}, name};
  const std::string_view front = name.substr(0, colon);
  return {front.substr(front.rfind(':') + 1), name.substr(colon + 1)};
}

CKV_WideStringView TrimRight(CKV_WideStringView text) {
  return text.AsStd().substr(0, text.AsStd().find_last_not_of(u" \t\r\n") + 1);
}

}  // namespace

bool CXML_Parser::LooksLikeXml(std::span<const uint8_t> data) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  constexpr std::string_view kStarts[] = {"<", "\xEF\xBB\xBF<", "\xFE\xFF<", "\xFF\xFE<"};
  return std::ranges::any_of(kStarts, [text](auto start) { return text.starts_with(start); });
}

CXML_Parser::CXML_Parser(IKV_BufferRead& source, IKV_Allocator* allocator, Options options)
    : source_(source),
      allocator_(allocator),
      options_(options),
      name_(allocator),
      text_(allocator),
      line_breaks_(allocator) {}

CXML_ElementPtr CXML_Parser::ParseRoot() {
  for (;;) {
    SkipPast("<");
    if (Accept('?')) {
      SkipPast("?>");
    } else if (Accept('!')) {
      SkipPast(Accept('-') && Accept('-') ? "-->" : ">");
    } else if (Accept('/')) {
      ReadName();
      return nullptr;
    } else {
      return ParseElement(/*depth=*/1);
    }
  }
}

bool CXML_Parser::Accept(char expected) {
  if (Peek() != expected) return false;
  ++index_;
  return true;
}

bool CXML_Parser::ReadNextBlock() {
  while (source_.ReadNextBlock(/*restart=*/false)) {
    block_ = {source_.GetBlockBuffer(), source_.GetBlockSize()};
    block_offset_ = source_.GetBlockOffset();
    index_ = 0;
    if (!block_.empty()) return true;
  }
  return false;
}

void CXML_Parser::SkipWhiteSpace() {
  while (IsSpace(Peek())) {
    const int c = Next();
    if (options_.keep_line_breaks && (c == '\t' || c == '\n' || c == '\r')) {
      line_breaks_.AppendChar(static_cast<char16_t>(c));
    }
  }
}

// Stops behind the first occurrence of a delimiter of up to three bytes, or at the end.
void CXML_Parser::SkipPast(std::string_view delimiter) {
  char recent[3] = {};
  while (!std::string_view(recent, sizeof recent).ends_with(delimiter)) {
    const int c = Next();
    if (c == kEnd) return;
    std::shift_left(std::begin(recent), std::end(recent), 1);
    recent[sizeof recent - 1] = static_cast<char>(c);
  }
}

// After "<!" in content: a CDATA section, a comment or anything else.
void CXML_Parser::SkipDeclaration() {
  if (Accept('[')) {
    SkipPast("]]>");
  } else if (Accept('-')) {
    Next();
    SkipPast("-->");
  } else {
    SkipPast(">");
  }
}

CXML_Name CXML_Parser::ReadName() {
  name_.Clear();
  while (IsInName(Peek())) name_.AppendByte(static_cast<uint8_t>(Next()));
  return SplitName(name_.GetByteStringView().AsStd());
}

// After '&': consumes everything up to the next ';', however far away that is.
uint32_t CXML_Parser::ReadReference() {
  if (Accept('#')) return ReadNumber(Accept('x') ? 16 : 10);

  char name["quot"sv.size() + 1];  // A name that fills this is too long to be known.
  size_t length = 0;
  for (int c = Next(); c != ';'; c = Next()) {
    if (c == kEnd) return 0;
    if (length < sizeof name) name[length++] = static_cast<char>(c);
  }
  return PredefinedEntity({name, length});
}

// Ignores what is not a digit, and wraps.
uint32_t CXML_Parser::ReadNumber(int radix) {
  uint32_t value = 0;
  for (int c = Next(); c != ';' && c != kEnd; c = Next()) {
    if (const int digit = HexDigitValue(c); digit >= 0 && digit < radix)
      value = value * radix + digit;
  }
  return value;
}

// Without an opening quote nothing is consumed, and the value is empty.
void CXML_Parser::ReadAttributeValue() {
  if (Peek() != '"' && Peek() != '\'') return;
  const int quote = Next();
  for (int c = Next(); c != quote && c != kEnd; c = Next()) {
    if (c == '&') {
      text_.AppendCodePoint(ReadReference());
    } else {
      text_.Input(static_cast<uint8_t>(c));
    }
  }
}

// After the '<' of a start tag. When this answers null, the parent reads the rest as its text.
CXML_ElementPtr CXML_Parser::ParseElement(int depth) {
  if (depth > kMaxDepth) return nullptr;
  const CXML_Name name = ReadName();
  if (name.local.IsEmpty()) return nullptr;
  CXML_ElementPtr element(NewInAllocator<CXML_Element>(allocator_, allocator_));
  if (!element || !element->SetName(name)) return nullptr;

  ParseAttributes(*element);
  switch (Next()) {
    case '/': SkipPast(">"); return element;
    case '>': ParseContent(*element, depth); return element;
    case kEnd: return element;
    default: return nullptr;
  }
}

// Ends behind white space, at the first thing that is not an attribute.
void CXML_Parser::ParseAttributes(CXML_Element& element) {
  for (SkipWhiteSpace(); IsNameStart(Peek()); SkipWhiteSpace()) {
    const CXML_Name name = ReadName();
    SkipWhiteSpace();
    if (!Accept('=')) break;
    SkipWhiteSpace();
    ReadAttributeValue();
    element.attributes_.Add(name, text_.GetResult());
    text_.Clear();
  }
  element.attributes_.MergeRepeats();
}

void CXML_Parser::ParseContent(CXML_Element& element, int depth) {
  if (!options_.save_space_chars) SkipWhiteSpace();
  for (int c = Next(); c != kEnd; c = Next()) {
    if (c == '&' && !options_.keep_entity_refs) {
      text_.DropSequence();
      text_.AppendCodePoint(ReadReference());
    } else if (c != '<') {
      text_.Input(static_cast<uint8_t>(c));
    } else if (Accept('?')) {
      SkipPast("?>");
      SkipWhiteSpace();
    } else if (Accept('!')) {
      SkipDeclaration();
      SkipWhiteSpace();
    } else if (Accept('/')) {
      ReadName();  // Any end tag closes the element.
      SkipWhiteSpace();
      SkipPast(">");
      break;
    } else if (Peek() != kEnd) {
      ParseChild(element, depth + 1);
    }
  }
  FlushText(element, /*trim=*/!options_.save_space_chars);
}

void CXML_Parser::ParseChild(CXML_Element& parent, int depth) {
  // Kept line breaks are the indentation of the child, which trimming would take away again.
  FlushText(parent, /*trim=*/!options_.save_space_chars && line_breaks_.GetLength() == 0);
  if (CXML_ElementPtr child = ParseElement(depth)) {
    parent.AddElement(std::move(child));
    SkipWhiteSpace();
  }
}

void CXML_Parser::FlushText(CXML_Element& element, bool trim) {
  CKV_WideStringView run = text_.GetResult();
  if (line_breaks_.GetLength() > 0) run = (line_breaks_ << run).GetWideStringView();
  element.AddContent(trim ? TrimRight(run) : run);
  line_breaks_.Clear();
  text_.Clear();
}
