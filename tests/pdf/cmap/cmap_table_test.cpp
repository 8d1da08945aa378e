/*
 * Checks how a CMap table splits strings into codes, writes codes back and maps them to CIDs.
 * Tables come from three sources: predefined names looked up through the manager, CMap text parsed
 * directly or from a stream, and builtin arrays registered with the font globals. The helpers Read
 * and Write also compare each result with the table's own counting and length methods, so tests
 * that use them cover those methods too.
 */
#include "pdf/cmap/cmap_table.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "pdf/cmap/predefined_cmaps.h"
#include "pdf/font/font_globals.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

namespace {

using namespace std::string_literals;
using Codes = std::vector<uint32_t>;

Codes Read(const CPDF_CMapTable& cmap, const std::string& string) {
  const std::vector<uint8_t> bytes(string.begin(), string.end());
  Codes codes;
  // ReadCharCode moves position itself. It has to advance on broken input as well, or this loop
  // would not end.
  for (size_t position = 0; position < bytes.size();)
    codes.push_back(cmap.ReadCharCode(bytes, position));
  EXPECT_EQ(cmap.CountCharCodes(bytes), codes.size());
  return codes;
}

std::string Write(const CPDF_CMapTable& cmap, const Codes& codes) {
  std::string string;
  for (const uint32_t code : codes) {
    PDF_CharCodeBytes bytes;
    const size_t length = cmap.WriteCharCode(bytes, code);
    // Writing a code and asking for its length must agree for each code.
    EXPECT_EQ(length, cmap.CharCodeLength(code));
    string.append(bytes.begin(), bytes.begin() + length);
  }
  return string;
}

CPDF_CMapTable Parse(const std::string& text) {
  CPDF_CMapTable cmap;
  cmap.ParseText(CKV_ByteStringView(text).span());
  return cmap;
}

CPDF_CMapTable WithCodeSpace(const std::string& ranges, const std::string& more = "") {
  return Parse("begincodespacerange " + ranges + " endcodespacerange " + more);
}

class CMap : public testing::Test {
 protected:
  const CPDF_CMapTable& Named(const char* name) {
    // Looks in the shared manager, not a new one, so a table found by one call is the same object
    // in the next.
    return *PDF_GetFontGlobals()->cmap_manager().FindCMapByName(name, false);
  }

  ScopedPdfModules modules_;
};

TEST_F(CMap, WrittenCodesReadBack) {
  const struct {
    const char* name;
    std::string string;
    Codes codes;
  } kCases[] = {
      {"Identity-V", "\0\x41\x12\x34"s, {0x41, 0x1234}},
      {"GBK-EUC-V", "A\x81\x40\x80", {0x41, 0x8140, 0x80}},
      {"90ms-RKSJ-H", "\x82\xA0\xB1\xE0\x40", {0x82A0, 0xB1, 0xE040}},
      {"GBK2K-H", "A\x81\x30\x84\x36\x81\x40", {0x41, 0x81308436, 0x8140}},
      {"CNS-EUC-H", "\x8E\xA2\xA1\xA1\xA4\xA1", {0x8EA2A1A1, 0xA4A1}},
      {"UniJIS-UTF8-H",
       "A\xC2\xA5\xE3\x81\x82\xF0\xA0\x80\x8B",
       {0x41, 0xC2A5, 0xE38182, 0xF0A0808B}},
      {"UniGB-UTF16-H", "\0A\xD8\x40\xDC\x0B\xFF\x01"s, {0x41, 0xD840DC0B, 0xFF01}},
      {"UniJIS-UTF32-H", "\0\0\0A\0\0\x30\x42\0\2\0\x0B"s, {0x41, 0x3042, 0x2000B}},
  };
  for (const auto& [name, string, codes] : kCases) {
    EXPECT_EQ(Read(Named(name), string), codes) << name;
    EXPECT_EQ(Write(Named(name), codes), string) << name;
  }
}

TEST_F(CMap, ReadsBrokenCodesWithinTheString) {
  // The lone last byte is read as if a zero followed: "C" becomes 0x4300.
  EXPECT_EQ(Read(Named("Identity-H"), "ABC"), (Codes{0x4142, 0x4300}));
  EXPECT_EQ(Read(Named("GBK-EUC-H"), "A\x81"), (Codes{0x41, 0x8100}));
  // 0xFF starts no code and gives 0 for one byte, so "!" is still read. The four-byte code cut off
  // after three bytes gives a single 0 for the rest of the string.
  EXPECT_EQ(Read(Named("GBK2K-H"), "\xFF!\x81\x30\x84"), (Codes{0, 0x21, 0}));
  // 0x20 is no valid second byte, but it is consumed with the first; reading goes on at "!".
  EXPECT_EQ(Read(Named("GBK2K-H"), "\x81\x20!"), (Codes{0x8120, 0x21}));
}

TEST_F(CMap, EveryPredefinedNameOfAFamilyLoadsWithItsCollection) {
  for (const auto& [name, ordering, supplement] : PDF_PredefinedCMapTable) {
    if (std::string_view(name).starts_with("Adobe-")) continue;
    EXPECT_TRUE(Named(name).predefined()) << name;
    EXPECT_EQ(Named(name).collection(), PDF_CollectionFromOrdering(ordering)) << name;
    EXPECT_EQ(Named(name).vertical(), std::string_view(name).ends_with('V')) << name;
  }
  // The vertical comma is its own; the other is its base's.
  EXPECT_EQ(Named("/90ms-RKSJ-V").CIDOfCharCode(0x8141), 7887);
  EXPECT_EQ(Named("/90ms-RKSJ-V").CIDOfCharCode(0x82A0), 843);
}

TEST_F(CMap, AnUnknownNameIsCachedAndKeepsTheLowBitsOfACode) {
  for (const char* name : {"Foo-H", "gbk-euc-H", ""}) {
    const CPDF_CMapTable& cmap = Named(name);
    // The same address twice shows that the fallback table is kept and not made anew. "gbk-euc-H"
    // is among the unknown names because case counts here.
    EXPECT_EQ(&Named(name), &cmap);
    EXPECT_FALSE(cmap.predefined() || cmap.vertical());
    EXPECT_EQ(cmap.CIDOfCharCode(0x12345), 0x2345);
  }
}

TEST(CMapText, CodeSpaceDecidesTheLengthOfCodes) {
  // The ranges are applied to the bytes 41 81 40 42. With none given, codes have two bytes. In the
  // last case the junk is skipped, so <00> pairs with <80>, and the five-byte range is ignored; 41
  // and 42 are then one-byte codes and 81 40 a two-byte one.
  const std::pair<const char*, Codes> kCases[] = {
      {"", {0x4181, 0x4042}},
      {"<00> <FF>", {0x41, 0x81, 0x40, 0x42}},
      {"<00 00> <FF\nFF>", {0x4181, 0x4042}},
      {"<00000000> <FFFFFFFF>", {0x41814042}},
      {"<00> junk <80> <0000000000> <FFFFFFFFFF> <8140> <FEFE>", {0x41, 0x8140, 0x42}},
  };
  for (const auto& [ranges, codes] : kCases)
    EXPECT_EQ(Read(WithCodeSpace(ranges), "A\x81@B"), codes) << ranges;
}

TEST(CMapText, MapsCharsAndRanges) {
  const std::string mappings =
      "/Ordering (Korea1) def /H usecmap "
      "4 begincidrange <0020> <007E> 1 <30> <2F> 9 <20000> <2FFFF> 500 <FFF0> <10010> 7 "
      "endcidrange "
      "2 begincidchar <00 41> 900 255 <10> endcidchar <42> 5";
  const CPDF_CMapTable cmap = WithCodeSpace("<00000000> <0010FFFF>", mappings);
  EXPECT_EQ(cmap.collection(), PDF_CharacterCollection::kKorea1);
  // The range from 0xFFF0 to 0x10010 counts from its first code, so 0x10010 gets 7 + 0x20 = 39,
  // yet its codes up to 0xFFFF get nothing: 0xFFF5 is 0.
  const std::pair<uint32_t, int> kCIDs[] = {
      {0x1F, 0}, {0x20, 1}, {0x30, 17},  {0x41, 900},   {0x42, 35},   {0x7E, 95},
      {0x7F, 0}, {255, 16}, {0xFFF5, 0}, {0x10010, 39}, {0x10011, 0}, {0x20005, 505}};
  for (const auto& [code, cid] : kCIDs) EXPECT_EQ(cmap.CIDOfCharCode(code), cid) << code;
  // Without a code space codes have two bytes, and the mapping of 0x20005 is not kept.
  EXPECT_EQ(Parse(mappings).CIDOfCharCode(0x20005), 0);
}

TEST(CMapText, StopsTakingEntriesThatOnlyCostTime) {
  std::string ranges, mappings = "begincidrange";
  // Taken in full, the mappings alone would be 2000 times 65536 assignments. The limit shows in
  // the entries added after the loop: <41> <FF> is not taken, so "A" reads as 0, and neither is
  // the 7 for 0x20, which keeps 0x20 + 1 = 0x21.
  for (int i = 0; i < 2000; ++i) {
    ranges += " <00> <40>";
    mappings += " <0000> <FFFF> 1";
  }
  const CPDF_CMapTable cmap = WithCodeSpace(ranges + " <41> <FF>", mappings + " <20> <20> 7");
  EXPECT_EQ(Read(cmap, " A"), (Codes{0x20, 0}));
  EXPECT_EQ(cmap.CIDOfCharCode(0x20), 0x21);
}

TEST_F(CMap, TheWritingModeOfAStreamIsThatOfItsDictionary) {
  EXPECT_TRUE(Parse("/WMode 1 def").vertical());
  TestDocument pdf;
  CPDF_CMapTable horizontal, vertical;
  // The dictionary has no WMode, so the table is horizontal although the text says 1. The second
  // stream has them the other way round.
  ASSERT_TRUE(horizontal.LoadFromStream(pdf.AddStream("<< >>", "/WMode 1 def")));
  ASSERT_TRUE(vertical.LoadFromStream(pdf.AddStream("<< /WMode 1 >>", "/WMode 0 def")));
  EXPECT_FALSE(horizontal.vertical());
  EXPECT_TRUE(vertical.vertical());
}

TEST_F(CMap, BuiltinDataComesBeforeThePackage) {
  using enum PDF_BuiltinCodeMap::Type;
  // Singles are pairs of code and CID, ranges are first code, last code and first CID. The long
  // forms put the upper 16 bits in front: {2, 5, 9} maps 0x20005 to 9, and 0x12345 gets 100 + 0x45
  // = 169. The arrays are static, so they outlive the test body and the modules that the fixture
  // takes down after it.
  static constexpr uint16_t kSingles[] = {0x30, 7, 0x41, 8}, kRange[] = {0x20, 0x7E, 1};
  static constexpr uint16_t kLongSingle[] = {2, 5, 9}, kLongRange[] = {1, 0x2300, 0x23FF, 100};
  static constexpr PDF_BuiltinCMap kCMaps[] = {
      {"V", {kSingleCodes, kSingles, 2}, {kSingleCodes, kLongSingle, 1}, 1},
      {"H", {kRanges, kRange, 1}, {kRanges, kLongRange, 1}},
  };
  // Indexed by CID. 0xFFFF stands for a text that is found in kTexts; CID 3 has 0 here, so it has
  // no single code point, although its text "fi" can still be appended.
  static constexpr char16_t kUnicodes[] = {0, u'a', 0xFFFF, 0};
  static constexpr PDF_CIDUnicodeUnits kTexts[] = {{2, u"\U0002000B"}, {3, u"fi"}};
  static constexpr PDF_CIDUnicodePair kPairs[] = {{1, u'b'}, {3, u'c'}};
  constexpr auto kJapan1 = PDF_CharacterCollection::kJapan1;
  PDF_GetFontGlobals()->RegisterBuiltinCollection(kJapan1, {kCMaps, kUnicodes, kTexts, kPairs});

  const std::pair<uint32_t, int> kCIDs[] = {{0x41, 8},    {0x42, 35},     {0x2121, 0},
                                            {0x20005, 9}, {0x12345, 169}, {0x22345, 0}};
  for (const auto& [code, cid] : kCIDs) EXPECT_EQ(Named("V").CIDOfCharCode(code), cid) << code;

  const auto& table = *PDF_GetFontGlobals()->cmap_manager().GetCIDUnicodeTable(kJapan1, false);
  // The table was fetched before the reload and must still hold the builtin data afterwards, with
  // nothing of the package mixed in: CID 843 stays 0.
  PDF_GetFontGlobals()->cmap_manager().ReloadAll();
  EXPECT_EQ(table.UnicodeOfCID(1), U'a');
  EXPECT_EQ(table.UnicodeOfCID(2), 0x2000Bu);
  EXPECT_EQ(table.UnicodeOfCID(3), 0u);
  EXPECT_EQ(table.UnicodeOfCID(843), 0u);
  EXPECT_EQ(table.PairedUnicodeOfCID(3), u'c');
  EXPECT_EQ(table.PairedUnicodeOfCID(2), 0);
  CKV_WideString text;
  EXPECT_TRUE(table.AppendUnitsOfCID(3, text) && text == u"fi");
}

}  // namespace
