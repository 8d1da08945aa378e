/*
 * Turns the words of a CMap's text into a CPDF_FontUnicodeMap in one pass. Parse looks for the
 * words that open a block of pairs or ranges, and the step for that block reads on from there with
 * the same word reader. Entries are added in the order of the text, so later ones win, and the map
 * is finished once the words run out. A step that fails makes the result an empty map, whatever
 * was added before.
 */
#include "pdf/font/unicode_map_parser.h"

#include <utility>

#include "pdf/cmap/collections.h"
#include "pdf/cmap/words.h"
#include "pdf/font/font_globals.h"
#include "pdf/objects/word_reader.h"

namespace {

// The collection that a name such as "/Adobe-Japan1-UCS2" stands for.
PDF_CharacterCollection CollectionOfMapName(CKV_ByteStringView word) {
  constexpr std::string_view kPrefix = "/Adobe-", kSuffix = "-UCS2";
  if (!word.AsStd().starts_with(kPrefix) || !word.AsStd().ends_with(kSuffix))
    return PDF_CharacterCollection::kUnknown;
  // Seven characters go from the front and five from the back, which leaves "Japan1" of
  // "/Adobe-Japan1-UCS2".
  const CKV_ByteStringView rest = word.Mid(kPrefix.size());
  return PDF_CollectionFromOrdering(rest.Left(rest.GetLength() - int32_t{kSuffix.size()}));
}

// Each step answers false for a word that must be a hexadecimal string and is none.
class Parser {
 public:
  Parser(std::span<const uint8_t> text, bool cid) : words_(text), cid_(cid) {}

  CPDF_FontUnicodeMap Parse();

 private:
  static constexpr int64_t kMaxRangeSize = CPDF_FontUnicodeMap::kMaxRangeSize;

  struct Range {
    uint32_t first;
    int64_t size;  // below 1 when the bounds are exchanged
    // When false, the words of the range are still read but nothing is stored.
    bool wanted;
  };

  bool ParseChars();
  bool ParseRanges();
  bool ParseTargetArray(const Range& range);
  void AddCountingRange(const Range& range, CKV_WideString text);
  void AddUnlessEmpty(uint32_t code, CKV_ByteStringView target);

  // Whether the font can have a code that is written so.
  bool FitsFont(CKV_ByteStringView code) const { return cid_ || pdf::HexDigits(code).Count() <= 2; }

  PDF_SyntaxWordReader words_;
  const bool cid_;
  CPDF_FontUnicodeMap map_;
};

CPDF_FontUnicodeMap Parser::Parse() {
  auto collection = PDF_CharacterCollection::kUnknown;
  for (CKV_ByteStringView word; !(word = words_.GetWord()).IsEmpty();) {
    if (word == "beginbfchar" && !ParseChars()) return {};
    if (word == "beginbfrange" && !ParseRanges()) return {};
    // The last CJK collection named wins, and a name of another kind does not unset it.
    if (const auto named = CollectionOfMapName(word); pdf::IsCJK(named)) collection = named;
  }
  if (CPDF_FontGlobals* globals = PDF_GetFontGlobals(); globals && pdf::IsCJK(collection))
    map_.SetCollectionTable(globals->cmap_manager().GetCIDUnicodeTable(collection, false));
  if (!map_.Finish()) return {};
  // A return does not move from a member by itself, hence the explicit move.
  return std::move(map_);
}

bool Parser::ParseChars() {
  for (CKV_ByteStringView code; !(code = words_.GetWord()).IsEmpty() && code != "endbfchar";) {
    const CKV_ByteStringView target = words_.GetWord();
    // Tested before the code's length, so a malformed pair fails the map even when the font could
    // not have its code. Text that ends after a code fails too, as an empty word is no string.
    if (!PDF_IsHexStringWord(code) || !PDF_IsHexStringWord(target)) return false;
    if (FitsFont(code)) AddUnlessEmpty(PDF_ParseCMapCode(code), target);
  }
  return true;
}

bool Parser::ParseRanges() {
  for (CKV_ByteStringView low; !(low = words_.GetWord()).IsEmpty() && low != "endbfrange";) {
    const CKV_ByteStringView high = words_.GetWord();
    if (!PDF_IsHexStringWord(low) || !PDF_IsHexStringWord(high)) return false;
    const uint32_t first = PDF_ParseCMapCode(low), last = PDF_ParseCMapCode(high);
    // In 64 bits, the codes 0 to FFFFFFFF give 4294967296 and the bounds 5 and 2 give -2, where 32
    // bits would wrap.
    const int64_t size = int64_t{last} - first + 1;
    const bool fits = FitsFont(low) && FitsFont(high);
    const Range range = {first, size, fits && size <= kMaxRangeSize};

    const CKV_ByteStringView target = words_.GetWord();
    // An array is read through even for an unwanted range, so that its strings are not taken for
    // the bounds of the next one.
    if (target == "[") {
      if (!ParseTargetArray(range)) return false;
    } else if (fits) {
      // Ends the block without failing, so what was added stays, and Parse reads on from the next
      // word.
      if (last == kNoCharCode) return true;
      if (!PDF_IsHexStringWord(target)) return false;
      if (range.wanted) AddCountingRange(range, PDF_HexWordToText(target));
    }
  }
  return true;
}

bool Parser::ParseTargetArray(const Range& range) {
  for (int64_t i = 0;; ++i) {
    const CKV_ByteStringView target = words_.GetWord();
    // Within the range, a word that holds a bracket closes the array early, and the end of the
    // text is a failure. Past the range, further strings are checked but dropped, and the end of
    // the text closes the array as well. With first 0x20 and size 2, a third string is dropped.
    const bool in_range = i < range.size;
    if (in_range ? target.AsStd().find(']') != std::string_view::npos
                 : target == "]" || target.IsEmpty()) {
      return true;
    }
    if (!PDF_IsHexStringWord(target)) return false;
    if (in_range && range.wanted) AddUnlessEmpty(static_cast<uint32_t>(range.first + i), target);
  }
}

void Parser::AddCountingRange(const Range& range, CKV_WideString text) {
  // Exchanged bounds stop here: the cast would turn a size of -2 into 4294967294.
  if (range.size > 0) map_.AddRange(range.first, static_cast<uint32_t>(range.size), text.view());
}

void Parser::AddUnlessEmpty(uint32_t code, CKV_ByteStringView target) {
  // An empty target makes no entry, so an earlier text or the collection table still answers for
  // the code.
  if (const CKV_WideString text = PDF_HexWordToText(target); !text.IsEmpty()) map_.Add(code, text);
}

}  // namespace

CPDF_FontUnicodeMap pdf::ParseUnicodeMap(std::span<const uint8_t> text, bool cid) {
  return Parser(text, cid).Parse();
}

bool PDF_IsHexStringWord(CKV_ByteStringView word) {
  return word.size() > 2 && word.AsStd().starts_with('<') && word.AsStd().ends_with('>');
}

CKV_WideString PDF_HexWordToText(CKV_ByteStringView word) {
  constexpr int kDigitsPerUnit = 4;
  CKV_WideString text;
  char16_t unit = 0;
  int digit_count = 0;
  for (pdf::HexDigits digits(word); const auto digit = digits.Next();) {
    if (digits.passed_space() && text.view().AsStd().ends_with(u'\0')) break;
    // The shift pushes the digits of the previous unit out at the top, so the unit needs no reset.
    unit = static_cast<char16_t>(unit << 4 | *digit);
    if (++digit_count % kDigitsPerUnit == 0) text += unit;
  }
  return text;
}

CKV_WideString PDF_IncrementText(CKV_WideString text) {
  for (int32_t i = text.GetLength(); i-- > 0;) {
    const auto unit = static_cast<char16_t>(text[i] + 1);
    text.SetAt(i, unit);
    // A unit that did not wrap to 0 has taken up the carry. 0041 FFFF becomes 0042 0000, while
    // FFFF alone leaves the loop and becomes 0001 0000.
    if (unit != 0 || text.IsEmpty()) return text;
  }
  text.Insert(0, 1);
  return text;
}
