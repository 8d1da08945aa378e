#include <map>

#include "pdf/font/unicode_map_parser.h"
#include "tests/pdf/font/font_test_fixture.h"
#include "tests/support/core/allocation.h"

namespace {

using namespace std::string_literals;
using Texts = std::map<uint32_t, std::u16string>;
using UnicodeMap = PdfFontTest;

CPDF_FontUnicodeMap Parse(const std::string& text, bool cid = true) {
  return pdf::ParseUnicodeMap(CKV_ByteStringView(text).span(), cid);
}

Texts TextsOf(const std::string& text, bool cid = true) {
  const CPDF_FontUnicodeMap map = Parse(text, cid);
  Texts texts;
  for (uint32_t code = 0; code < 0x200; ++code) {
    if (const CKV_WideString found = map.Lookup(code); !found.IsEmpty())
      texts[code] = found.view().AsStd();
  }
  return texts;
}

TEST_F(UnicodeMap, ReadsCharsAndRanges) {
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
  EXPECT_EQ(TextsOf("beginbfchar < 20 > <0020> <0041> <0042> endbfchar beginbfrange <0000> <00FF> "
                    "<0041> <01> <0002> [<0041> <0042>] <03> <03> <0043> endbfrange",
                    false),
            (Texts{{3, u"C"}, {0x20, u" "}}));
}

TEST_F(UnicodeMap, KeepsEveryTextOfALargeMapButBoundsItsSize) {
  std::string text = "beginbfrange <0000> <FFFF> <00410000>";
  EXPECT_EQ(Parse(text).Lookup(0xF000), u"A\xF000");
  for (int i = 0; i < 1000; ++i) text += " <10000> <1FFFF> <0041>";
  const AllocationScope scope;
  EXPECT_EQ(Parse(text).Lookup(0x10001), u"B");
  EXPECT_LT(scope.peak_bytes(), 16u << 20);
}

TEST_F(UnicodeMap, ANamedCollectionServesTheOtherCodes) {
  const CPDF_FontUnicodeMap map = Parse("/Adobe-Japan1-UCS2 usecmap beginbfchar <0022> <0061>");
  EXPECT_EQ(map.Lookup(0x22), u"a");
  EXPECT_EQ(map.Lookup(843), u"あ");
  EXPECT_EQ(map.Lookup(0xF000), u"");
}

TEST_F(UnicodeMap, AFontFallsBackToItsEncodingInBothDirections) {
  const auto font = Load("/BaseFont /Helvetica /ToUnicode" +
                         Stream("beginbfchar <00> <0042> <01> <D835DC00> <41> <0416> <43> <FFFF>"));
  const CPDF_FontTextCodec& codec = font->text_codec();
  EXPECT_EQ(codec.codes_to_text(codec.font, "\1ABC'\2"), u"\U0001D400ЖBC’\2");
  EXPECT_EQ(codec.text_to_codes(codec.font,
                                u"\U0001D400ЖB\xD835"
                                u"C中’"),
            "\1ABC'");
  EXPECT_EQ(Load("/BaseFont /Helvetica /ToUnicode /Identity-H")->GetCharText('\''), u"'");
}

}  // namespace
