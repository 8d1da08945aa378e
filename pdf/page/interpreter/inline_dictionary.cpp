/*
 * Cuts the dictionary of an inline image out of the content as plain text, and gives the short
 * names in the parsed dictionary their full form. The scanner works on bytes and keeps its place
 * between calls, so the text may arrive in pieces; Begin must come before each new dictionary.
 * Expansion works on objects, after the text has been parsed, and calls itself for nested ones.
 */
#include "pdf/page/interpreter/inline_dictionary.h"

#include "pdf/objects/objects.h"
#include "pdf/objects/syntax.h"

namespace pdf {
namespace {

struct Abbreviation {
  CKV_ByteStringView full;
  CKV_ByteStringView brief;
};

// ISO 32000-1, Tables 93 and 94.
constexpr Abbreviation kKeys[] = {
    {"BitsPerComponent", "BPC"}, {"ColorSpace", "CS"}, {"Decode", "D"},
    {"DecodeParms", "DP"},       {"Filter", "F"},      {"Height", "H"},
    {"ImageMask", "IM"},         {"Interpolate", "I"}, {"Width", "W"},
};
constexpr Abbreviation kValues[] = {
    {"DeviceGray", "G"},       {"DeviceRGB", "RGB"},      {"DeviceCMYK", "CMYK"},
    {"Indexed", "I"},          {"ASCIIHexDecode", "AHx"}, {"ASCII85Decode", "A85"},
    {"LZWDecode", "LZW"},      {"FlateDecode", "Fl"},     {"RunLengthDecode", "RL"},
    {"CCITTFaxDecode", "CCF"}, {"DCTDecode", "DCT"},
};

// The name that is to replace the value, or null when it has been expanded in place.
PDF_Owned<> ExpandValue(CPDF_Object& value) {
  if (const auto* name = PDF_Cast<CPDF_Name>(&value)) {
    for (const auto& [full, brief] : kValues) {
      if (name->value() == brief) return PDF_NewName(full);
    }
  }
  ExpandAbbreviations(value);
  return nullptr;
}

}  // namespace

void ExpandAbbreviations(CPDF_Object& object) {
  if (auto* array = PDF_Cast<CPDF_Array>(&object)) {
    for (size_t i = 0; i < array->size(); ++i) {
      if (PDF_Owned<> full = ExpandValue(*array->GetAt(i))) array->SetAt(i, std::move(full));
    }
  } else if (auto* dictionary = PDF_Cast<CPDF_Dictionary>(&object)) {
    for (const auto& [full, brief] : kKeys) dictionary->ReplaceKey(brief, full);
    for (const auto& [key, value] : *dictionary) {
      // The key is already present, so this replaces a value and adds no entry during the walk.
      if (PDF_Owned<> full = ExpandValue(*value)) dictionary->SetAt(key, std::move(full));
    }
  }
}

// The count of parentheses needs no reset, as FollowCode sets it whenever a string opens.
void InlineDictionaryScanner::Begin() {
  text_.Clear();
  place_ = Place::kCode;
  word_size_ = 0;
}

InlineDictionaryScanner::Result InlineDictionaryScanner::Scan(std::span<const uint8_t>& data) {
  constexpr int32_t kKeywordSize = 2;
  for (; !data.empty(); data = data.subspan(1)) {
    const uint8_t byte = data.front();
    // A word is judged only when the byte behind it is known, so an ID at the end of a piece waits
    // for the next one. Names and strings leave word_size_ at 0, so /ID does not match.
    if (word_size_ == kKeywordSize && !PDF_IsWordByte(byte)) {
      const CKV_ByteStringView word(text().last(kKeywordSize));
      if (word == "EI") return Result::kAbandoned;
      if (word == "ID") {
        text_.Delete(text_.GetSize() - kKeywordSize, kKeywordSize);
        data = data.subspan(1);
        return Result::kComplete;
      }
    }
    if (!text_.AppendByte(byte)) return Result::kAbandoned;
    Follow(byte);
  }
  return Result::kNeedsData;
}

void InlineDictionaryScanner::Follow(uint8_t byte) {
  switch (place_) {
    case Place::kCode: return FollowCode(byte);
    case Place::kName:
      // The byte that ends a name may begin something itself, like the second slash in "/F/Fl".
      if (!PDF_IsWordByte(byte)) FollowCode(byte);
      return;
    case Place::kComment:
      if (byte == '\n' || byte == '\r') place_ = Place::kCode;
      return;
    case Place::kAfterLess:
      place_ = byte == '<' || byte == '>' ? Place::kCode : Place::kHexString;
      return;
    case Place::kHexString:
      if (byte == '>') place_ = Place::kCode;
      return;
    case Place::kString:
      // The byte after a backslash is passed over, so an escaped parenthesis is not counted. In
      // "(a(b)c)" the count goes 1, 2, 1, 0, and only the last one closes the string.
      if (byte == '\\') place_ = Place::kEscape;
      if (byte == '(') ++open_parentheses_;
      if (byte == ')' && --open_parentheses_ == 0) place_ = Place::kCode;
      return;
    case Place::kEscape: place_ = Place::kString; return;
  }
}

void InlineDictionaryScanner::FollowCode(uint8_t byte) {
  word_size_ = PDF_IsWordByte(byte) ? word_size_ + 1 : 0;
  open_parentheses_ = byte == '(';
  switch (byte) {
    case '/': place_ = Place::kName; break;
    case '%': place_ = Place::kComment; break;
    case '<': place_ = Place::kAfterLess; break;
    case '(': place_ = Place::kString; break;
    default: place_ = Place::kCode; break;
  }
}

}  // namespace pdf
