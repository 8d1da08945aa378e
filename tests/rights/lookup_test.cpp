#include "rights/lang/lookup.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "rights/lang/languages.h"
#include "rights/lang/text_tools.h"
#include "tests/support/core/string_printers.h"

namespace {

constexpr std::string_view kFile = R"(<Language>
  text between the elements
  <x:Dialogs>
    <D id="Main" left="1" top="2" width="3" height="4">
      <Panel><C id="5"/><Panel><C id="5" text="hidden by its uncle"/></Panel></Panel>
      <Panel><C id="5" text="next branch"/><C id="6" text="deep"/><C id="7" text="deep"/></Panel>
      <C id="6" text="a\tb" left="5" top="6" width="7" height="8"/>
      <C id="7" left="5" top="6" width="7" height="8"/>
      <C id="8" text="no height" left="5" top="6" width="7"/>
    </D>
    <D id="main" text="second"/>
  </x:Dialogs>
  <Group><Dialogs><D id="Main" text="grouped"/></Dialogs></Group>
</Language>)";

TEST(LanguageLookupTest, TheFirstAndShallowestMatchWins) {
  const struct {
    const char *group, *section;
    const char16_t *item, *sub_item;
    const char* selector;
    const char16_t* expected;
  } cases[] = {
      {"", "Dialogs", u"MAIN", u"0", "all attrib", u"|||1|||2|||3|||4|||"},
      {"", "Dialogs", u"Main", u"", "text", u""},
      {"Group", "Dialogs", u"Main", u"", "All Attrib", u"grouped"},
      {"group", "Dialogs", u"Main", u"", "All Attrib", u""},
      {"", "dialogs", u"Main", u"6", "text", u""},
      {"", "Dialogs", u"Main", u"5", "All Attrib", u"next branch"},
      {"", "Dialogs", u"Main", u"6", "All Attrib", u"a\tb|||5|||6|||7|||8|||"},
      {"", "Dialogs", u"Main", u"6", "left", u"a\tb"},
      {"", "Dialogs", u"Main", u"7", "All Attrib", u""},
      {"", "Dialogs", u"Main", u"8", "All Attrib", u"no height"},
      {"", "Dialogs", u"Main", u"9", "All Attrib", u""},
  };
  const CXML_ElementPtr root = CXML_Element::Parse(kFile.data(), kFile.size());
  for (const auto& c : cases) {
    EXPECT_EQ(LangLookupItem(root.get(), c.group, c.section, c.item, c.sub_item, c.selector),
              c.expected)
        << "case " << &c - cases;
  }
  EXPECT_EQ(LangLookupItem(nullptr, "Group", "Dialogs", u"Main", u"", "text"), u"");
}

TEST(LanguageLookupTest, UnescapingEndsAtTheFirstUnknownEscape) {
  EXPECT_EQ(LangUnescape(uR"(a\tb\r\nc\)"), u"a\tb\r\nc\\");
  EXPECT_EQ(LangUnescape(uR"(\n\x\n)"), u"\n\\x\\n");
  EXPECT_EQ(LangUnescape(uR"(\\n)"), uR"(\\n)");
}

TEST(LanguageLookupTest, APlaceNeedsAllFourNumbersInRange) {
  const std::pair<const char16_t*, std::vector<int>> cases[] = {
      {u"t|||0||| 0|||30px|||40|||5|||6", {0, 0, 30, 40}},
      {u"t|||1|||2|||3|||4", {1, 2, 3, -1}},
      {u"t|||-5||||||0|||x|||", {-1, -1, -1, -1}},
      {u"t", {-1, -1, -1, -1}},
  };
  for (const auto& [packed, expected] : cases) {
    const LangAttributes item = LangParseAllAttrib(packed);
    EXPECT_EQ(item.text, u"t");
    EXPECT_EQ((std::vector{item.left, item.top, item.width, item.height}), expected);
    EXPECT_EQ(item.HasPlace(), expected.back() > 0);
  }
}

TEST(LanguageLookupTest, NumbersAreReadAsFarAsTheyGoAndSaturate) {
  const std::pair<const char16_t*, int32_t> cases[] = {{u" \t+42x7", 42},
                                                       {u"-7", -7},
                                                       {u"- 7", 0},
                                                       {u" ", 0},
                                                       {u"99999999999999999999999", INT32_MAX},
                                                       {u"-2147483649", INT32_MIN}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(lang::LeadingInteger(text), expected);
}

TEST(LanguageLookupTest, OnlyAPathWithItsDriveOrServerIsFull) {
  const std::pair<const char16_t*, bool> cases[] = {{uR"(C:\Program Files\Host)", true},
                                                    {u"z:/host", true},
                                                    {uR"(\\server\share)", true},
                                                    {u"//server/share", true},
                                                    {uR"(\\?\C:\x)", true},
                                                    {u"", false},
                                                    {u"lang", false},
                                                    {uR"(.\lang)", false},
                                                    {uR"(\lang)", false},
                                                    {u"C:lang", false},
                                                    {u"C:", false},
                                                    {uR"(1:\lang)", false}};
  for (const auto& c : cases)
    EXPECT_EQ(lang::IsFullPath(c.first), c.second) << "case " << &c - cases;
}

TEST(LanguagesTest, EachIdOfBothRangesHasItsFile) {
  const std::pair<uint16_t, const char16_t*> cases[] = {{0, u""},
                                                        {49001, u""},
                                                        {49002, u"lang_ar-AE.xml"},
                                                        {49006, u"lang_cs-CZ.xml"},
                                                        {49033, u"lang_ja-JP.xml"},
                                                        {49035, u"lang_ca-ES-valencia.xml"},
                                                        {49046, u"lang_en-GB.xml"},
                                                        {49047, u""},
                                                        {49101, u""},
                                                        {49102, u"mts_lang_ar-AE.xml"},
                                                        {49106, u"mts_lang_cz-CZ.xml"},
                                                        {49146, u"mts_lang_en-GB.xml"},
                                                        {49147, u""}};
  for (const auto& [id, name] : cases) EXPECT_EQ(lang::FileNameOf(HostLanguage{id}), name) << id;
}

TEST(LanguagesTest, WindowsLanguagesMatchWholeBeforeTheirPrimaryLanguage) {
  const std::pair<uint16_t, int> cases[] = {
      {1028, 49008}, {31748, 49008}, {3076, 49037}, {5124, 49037}, {2052, 49007}, {1030, 49009},
      {1035, 49013}, {1044, 49022},  {2068, 49001}, {1045, 49023}, {2070, 49024}, {1046, 49025},
      {3079, 49016}, {3082, 49039},  {1036, 49014}, {1040, 49018}, {1041, 49033}, {1042, 49019},
      {1043, 49010}, {1049, 49027},  {1053, 49030}, {1033, 49001}};
  for (const auto& [windows, host] : cases)
    EXPECT_EQ(int(lang::FromWindowsLanguage(windows)), host) << windows;
}

TEST(LanguagesTest, AMimeEntryCountsByTheLastTwoLettersOfItsTag) {
  const std::pair<const char16_t*, int> cases[] = {{u"zh-cn;Chinese", 49007}, {u"pl", 49023},
                                                   {u";jp", 49033},           {u"en-us;de", 49001},
                                                   {u"DE;", 49001},           {u"e;de", 49001}};
  for (const auto& [entry, host] : cases) EXPECT_EQ(int(lang::FromMimeEntry(entry)), host);
}

}  // namespace
