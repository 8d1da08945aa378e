/*
 * Feeds short CMap texts to the ToUnicode parser and compares the codes and texts of the resulting
 * map with expected ones. Hand-written tables cover the syntax and its edges, and random entries
 * are checked against a plain map that stores one text per code. Further tests bound the memory a
 * map takes and count how often a shared stream is parsed. The last ones follow lookups through
 * whole fonts, where a named collection or the font's encoding answers for codes the map leaves
 * open.
 */
#include <map>
#include <vector>

#include "pdf/doc_page_data.h"
#include "pdf/font/unicode_map_parser.h"
#include "tests/pdf/font/font_test_fixture.h"
#include "tests/support/core/allocation.h"

namespace {

using namespace std::string_literals;
using Texts = std::map<uint32_t, std::u16string>;
using UnicodeMap = PdfFontTest;

// With cid false, only codes written as one byte are taken, as for a simple font. The view borrows
// the caller's string for the length of the call.
CPDF_FontUnicodeMap Parse(const std::string& text, bool cid = true) {
  return pdf::ParseUnicodeMap(CKV_ByteStringView(text).span(), cid);
}

// Probes codes 0 to 0x1FF only, so entries above that do not show. A code whose text is empty is
// left out, which makes it equal to a code without an entry.
Texts TextsOf(const std::string& text, bool cid = true) {
  const CPDF_FontUnicodeMap map = Parse(text, cid);
  Texts texts;
  for (uint32_t code = 0; code < 0x200; ++code) {
    if (const CKV_WideString found = map.Lookup(code); !found.IsEmpty())
      texts[code] = found.view().AsStd();
  }
  return texts;
}

// Hexadecimal strings and decimal numbers both keep their low 32 bits.
TEST(UnicodeMapWords, CodesWrapAndAnEmptyWordIsZero) {
  // Nine digits lose their highest one, and 4294967297 is 2^32 + 1, which leaves 1. Reading stops
  // at the first character that is no digit, so <4G1> gives 4.
  const std::pair<const char*, uint32_t> kCases[] = {
      {"<41>", 0x41},
      {"<fFfF>", 0xFFFF},
      {"<123456789>", 0x23456789},
      {"4294967297", 1},
      {"", 0},
      {"<", 0},
      {"<4G1>", 4},
      {"12>", 12},
      {"abc", 0},
  };
  for (const auto& [word, code] : kCases) EXPECT_EQ(PDF_ParseCMapCode(word), code) << word;
}

TEST_F(UnicodeMap, ReadsCharsAndRanges) {
  // A later text replaces an earlier one, but a char whose target is less than one unit, <4>,
  // leaves B in place. Counting carries between units: 0041FFFF is followed by 00420000. A lone
  // FFFF means no text, so the range from FFFE skips code 2 and wraps to 0000 at code 3. Array
  // texts past the range are ignored, as are a range that runs backwards and one of 0x10001 codes.
  const std::pair<const char*, Texts> kCases[] = {
      {"beginbfchar <02> <0041> <0101> <00660069> <02> <0042> <02> <4>",
       {{2, u"B"}, {0x101, u"fi"}}},
      {"beginbfchar <00 01> <00\n41\t0042> <02> <0000 0041>", {{1, u"AB"}, {2, u"\0"s}}},
      {"beginbfrange <00> <01> <00 41> <05> <04> <0041>", {{0, u"A"}, {1, u"B"}}},
      {"beginbfrange <10> <11> <D835DC00>", {{0x10, u"\U0001D400"}, {0x11, u"\U0001D401"}}},
      {"beginbfrange <01> <02> <0041FFFF>", {{1, u"A\xFFFF"}, {2, u"B\0"s}}},
      {"beginbfrange <00> <01> [<0041> <00660069> <0043>] <02> <09> [<0044>]",
       {{0, u"A"}, {1, u"fi"}, {2, u"D"}}},
      {"beginbfrange <00> <00> <00660069> <01> <03> <FFFE>",
       {{0, u"fi"}, {1, u"\xFFFE"}, {3, u"\0"s}}},
      {"beginbfrange <000000> <010000> <0041> <01> <01> <0042>", {{1, u"B"}}},
      {"beginbfrange <00> <FFFFFFFF> <0041> beginbfchar <01> <0042>", {{1, u"B"}}},
      // A malformed entry empties the map.
      {"/Adobe-GB1-UCS2 beginbfchar <01> <0041> <02> /B endbfchar", {}},
      {"beginbfrange <01> <01> <0041> <02> <03> [<0042> 7]", {}},
      {"beginbfrange <01> <01> <0041> <02> <03> endbfrange", {}},
  };
  for (const auto& [text, texts] : kCases) EXPECT_EQ(TextsOf(text), texts) << text;
}

TEST_F(UnicodeMap, ASimpleFontTakesOneByteCodesOnly) {
  // Spaces inside < 20 > do not count, so it is one byte. A range is dropped if either bound has
  // two bytes, as in <01> <0002>, and its array is passed over with it, so that <03> is still read
  // as a new entry.
  EXPECT_EQ(TextsOf("beginbfchar < 20 > <0020> <0041> <0042> endbfchar beginbfrange <0000> <00FF> "
                    "<0041> <01> <0002> [<0041> <0042>] <03> <03> <0043> endbfrange",
                    false),
            (Texts{{3, u"C"}, {0x20, u" "}}));
}

TEST_F(UnicodeMap, KeepsEveryTextOfALargeMapButBoundsItsSize) {
  std::string text = "beginbfrange <0000> <FFFF> <00410000>";
  EXPECT_EQ(Parse(text).Lookup(0xF000), u"A\xF000");
  // These ranges all cover the same 65536 codes. Storing a text for each code of each range would
  // mean over 65 million texts, far beyond the 16 MiB allowed below.
  for (int i = 0; i < 1000; ++i) text += " <10000> <1FFFF> <0041>";
  const AllocationScope scope;
  EXPECT_EQ(Parse(text).Lookup(0x10001), u"B");
  EXPECT_LT(scope.peak_bytes(), 16u << 20);
}

// The slow and obvious map: every code of every entry gets its own text, and a later text replaces
// an earlier one.
class ExpandedMap {
 public:
  void Add(uint32_t code, std::u16string text) {
    // A lone FFFF is stored as an empty text instead of being skipped, because it must also hide
    // an earlier text of the same code.
    if (text == u"\xFFFF") text.clear();
    texts_[code] = text;
  }
  void AddRange(uint32_t first, uint32_t last, std::u16string text) {
    const bool single_unit = text.size() == 1;
    // The 64-bit counter can pass a last code of 0xFFFFFFFF; a 32-bit one would wrap to 0 and loop
    // forever. Add clears only its own copy, so counting goes on past FFFF.
    for (uint64_t code = first; code <= last; ++code) {
      Add(static_cast<uint32_t>(code), text);
      text = PDF_IncrementText(CKV_WideStringView(std::u16string_view(text))).view().AsStd();
      // A text of one unit stays one unit: when the increment carries out of it, only the low unit
      // is kept, and FFFF is followed by 0000.
      if (single_unit) text.erase(0, text.size() - 1);
    }
  }
  std::u16string Lookup(uint32_t code) const {
    const auto found = texts_.find(code);
    return found == texts_.end() ? u"" : found->second;
  }
  // The lowest code of each value.
  std::map<uint32_t, uint32_t> ReverseTexts() const {
    std::map<uint32_t, uint32_t> codes;
    // Codes come in rising order and emplace keeps what is already there, so the lowest code wins.
    // Two units pack into one value, D835 DC00 into 0xD835DC00, and longer texts have no value.
    for (const auto& [code, text] : texts_) {
      if (text.size() == 1) codes.emplace(text[0], code);
      if (text.size() == 2) codes.emplace(uint32_t{text[0]} << 16 | text[1], code);
    }
    return codes;
  }
  const std::map<uint32_t, std::u16string>& texts() const { return texts_; }

 private:
  std::map<uint32_t, std::u16string> texts_;
};

// Chars, counting ranges and arrays that overlap in every way, with texts at the edges of their
// units, give the texts of the map in which every code has its own entry.
TEST_F(UnicodeMap, RangesAnswerAsIfEveryCodeHadItsEntry) {
  uint32_t random = 12345;
  const auto next = [&random](uint32_t bound) {
    random = random * 1103515245 + 12345;
    // The low bits of such a generator repeat after short periods, so they are shifted out before
    // the remainder is taken. The constant seed gives the same cases on each run.
    return (random >> 8) % bound;
  };
  const auto hex = [](uint32_t value, int digits) {
    std::string word;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
      word += "0123456789ABCDEF"[value >> shift & 15];
    return word;
  };
  constexpr char16_t kUnits[] = {0x0041, 0x0000, 0xFFFE, 0xFFFF, 0xFFF0, 0xD835, 0xDC00, 0x00FF};
  const auto text = [&](size_t units) {
    std::u16string text;
    while (text.size() < units)
      text += next(2) ? kUnits[next(8)] : static_cast<char16_t>(next(0x10000));
    return text;
  };
  const auto word = [&](const std::u16string& text) {
    std::string word = "<";
    for (const char16_t unit : text) word += hex(unit, 4);
    return word + ">";
  };

  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    ExpandedMap expected;
    std::string cmap;
    for (int entry = 0, entries = 1 + next(40); entry < entries; ++entry) {
      const uint32_t first = next(0x200);
      // One range in a hundred spans 0x10000 codes, the longest that is accepted. Of the others,
      // one in eight has an unrelated end, which may lie below its start and so make the range
      // empty.
      const uint32_t last = next(100) == 0 ? first + 0xFFFF
                            : next(8) == 0 ? next(0x200)
                                           : first + next(0x40);
      // The end needs more than four digits, since 0x1FF + 0xFFFF is 0x101FE.
      const std::string bounds = "<" + hex(first, 4) + "> <" + hex(last, 6) + "> ";
      switch (next(4)) {
        case 0: {
          const std::u16string target = text(1 + next(3));
          cmap += " beginbfchar <" + hex(first, 4) + "> " + word(target) + " endbfchar";
          expected.Add(first, target);
          break;
        }
        case 1: {
          // Two digits make no unit: the range counts up from an empty text.
          const std::u16string target = next(6) == 0 ? u"" : text(1 + next(3));
          cmap +=
              " beginbfrange " + bounds + (target.empty() ? "<41>" : word(target)) + " endbfrange";
          if (first <= last) expected.AddRange(first, last, target);
          break;
        }
        default: {
          cmap += " beginbfrange " + bounds + "[";
          for (uint32_t i = 0, count = next(8); i < count; ++i) {
            const std::u16string target = text(1 + next(2));
            cmap += " " + word(target);
            // The order of the two conditions matters: for a backward range the unsigned
            // difference would wrap and let the texts through.
            if (first <= last && i <= last - first) expected.Add(first + i, target);
          }
          cmap += " ] endbfrange";
        }
      }
    }
    const CPDF_FontUnicodeMap map = Parse(cmap);
    const std::map<uint32_t, uint32_t> codes = expected.ReverseTexts();
    std::vector<uint32_t> values = {0x41, 0xFFFF, 0xFFFE, 0, 0xD835DC00, 0x10000};
    size_t taken = 0;
    for (const auto& [value, code] : codes) {
      // Takes about 500 values at most: 65536 of them give a step of 132 and so 497 lookups, while
      // fewer than 500 are all tried.
      if (taken++ % (1 + codes.size() / 500) == 0) values.push_back(value);
    }
    for (uint32_t code = 0; code < 0x300; ++code)
      ASSERT_EQ(map.Lookup(code).view().AsStd(), expected.Lookup(code)) << code << cmap;
    // Short ranges end below 0x300, where each code was compared. Only the long ones reach
    // further, so samples are enough here.
    for (uint32_t code = 0x300; code < 0x10300; code += 0x3F)
      ASSERT_EQ(map.Lookup(code).view().AsStd(), expected.Lookup(code)) << code << cmap;
    for (const uint32_t value : values) {
      const auto found = codes.find(value);
      ASSERT_EQ(map.ReverseLookup(value), found == codes.end() ? kNoCharCode : found->second)
          << value << cmap;
    }
  }
}

// A range costs the same whatever its size, and a stream that many fonts name is read once.
TEST_F(UnicodeMap, KeepsRangesAsRangesAndSharesAStream) {
  const auto held = [](const std::string& last) {
    std::string text = "beginbfrange";
    for (const char* target : {"<0041>", "<00410000>", "<D835DC00>", "[<0041>]"})
      text += std::string(" <0000> <") + last + "> " + target;
    // The text is built before the scope opens, so its own memory is not measured.
    const AllocationScope scope;
    const CPDF_FontUnicodeMap map = Parse(text + " endbfrange");
    EXPECT_EQ(map.entry_count(), 4u);
    EXPECT_EQ(map.Lookup(0), u"A");
    return scope.peak_bytes();
  };
  EXPECT_LT(held("FFFF"), held("0010") * 2);

  constexpr int kFonts = 100;
  const std::string ranges =
      Stream("beginbfrange <00> <FF> <0041> <0100> <FFFF> <0041> endbfrange");
  for (const bool cid : {true, false}) {
    for (int i = 0; i < kFonts; ++i) {
      const auto font = Load((cid ? "/Subtype /Type0 /Encoding /Identity-H /DescendantFonts [<<>>]"
                                  : "/BaseFont /Helvetica") +
                             std::string(" /ToUnicode") + ranges);
      ASSERT_TRUE(font);
      // The range from 0x100 gives 0x41 + 0x1134 = 0x1175. A simple font ignores that four-digit
      // range and gets 0x41 + 0x12, which is S.
      EXPECT_EQ(font->GetCharText(cid ? 0x1234 : 0x12), cid ? u"\x1175" : u"S");
    }
    EXPECT_EQ(PDF_GetPageData(pdf_.get())->unicode_maps(cid).builds(), 1u);
  }
}

TEST_F(UnicodeMap, ANamedCollectionServesTheOtherCodes) {
  // The map's own entry for 0x22 goes before the collection, which answers for 843. A code in
  // neither has an empty text.
  const CPDF_FontUnicodeMap map = Parse("/Adobe-Japan1-UCS2 usecmap beginbfchar <0022> <0061>");
  EXPECT_EQ(map.Lookup(0x22), u"a");
  EXPECT_EQ(map.Lookup(843), u"あ");
  EXPECT_EQ(map.Lookup(0xF000), u"");
}

TEST_F(UnicodeMap, AFontFallsBackToItsEncodingInBothDirections) {
  // Code 0x43 has no text because of FFFF, so the encoding supplies C. Code 0 also maps to B, yet
  // B is written back as the encoding's 0x42.
  const auto font = Load("/BaseFont /Helvetica /ToUnicode" +
                         Stream("beginbfchar <00> <0042> <01> <D835DC00> <41> <0416> <43> <FFFF>"));
  const CPDF_FontTextCodec& codec = font->text_codec();
  EXPECT_EQ(codec.codes_to_text(codec.font, "\1ABC'\2"), u"\U0001D400ЖBC’\2");
  // The literal is split after \xD835 because the C that follows would be read as another
  // hexadecimal digit. The lone surrogate and the character that the font lacks produce no code.
  EXPECT_EQ(codec.text_to_codes(codec.font,
                                u"\U0001D400ЖB\xD835"
                                u"C中’"),
            "\1ABC'");
  // Here the text is the code's own value, 0x27, and not the curly quote that the encoding gave
  // above.
  EXPECT_EQ(Load("/BaseFont /Helvetica /ToUnicode /Identity-H")->GetCharText('\''), u"'");
}

}  // namespace
