/*
 * Checks how content text is cut into words, how words are classified, and two small helpers for
 * names and unit values. Both helper functions read until the reader gives an empty word, so a
 * word wrongly left empty would show as a list cut short.
 */
#include "pdf/objects/word_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/objects/syntax.h"
#include "tests/support/core/string_printers.h"

namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

// Each word behind a letter for its kind.
std::vector<std::string> KindsAndWords(std::string_view text) {
  PDF_SyntaxWordReader reader(CKV_ByteStringView(text).span());
  std::vector<std::string> words;
  // The letters are indexed by the value of the kind, so their order must follow the enum: none,
  // number, keyword, delimiter, name.
  for (PDF_Word word; (word = PDF_GetNextWord(reader)).kind != PDF_WordKind::kNone;)
    words.push_back("-nkd/"[static_cast<int>(word.kind)] + (':' + std::string(word.text.AsStd())));
  return words;
}

std::vector<std::string_view> Words(std::string_view text) {
  PDF_SyntaxWordReader reader(CKV_ByteStringView(text).span());
  std::vector<std::string_view> words;
  for (CKV_ByteStringView word; !(word = reader.GetWord()).IsEmpty();)
    words.push_back(word.AsStd());
  return words;
}

TEST(WordReader, SplitsAndClassifiesWords) {
  // Brackets pair from the left, so "<<<a>>>" gives "<<", "<", "a", ">>" and ">". An exponent
  // makes "-.5e3" a keyword, not a number.
  EXPECT_THAT(KindsAndWords("  % note\r\n%\n/Name1/ 12.5 -.5e3{abc}<<<a>>>"),
              ElementsAre("/:/Name1", "/:/", "n:12.5", "k:-.5e3", "d:{", "k:abc", "d:}", "d:<<",
                          "d:<", "k:a", "d:>>", "d:>"));
  // The bytes 0x80, 0xFF and zero separate words; a vertical tab does not.
  EXPECT_THAT(KindsAndWords("p\x80q\xFFr\vs\0t"sv), ElementsAre("k:p", "k:q", "k:r\vs", "k:t"));
  // A name that runs into the end of the data may be incomplete, and is dropped.
  EXPECT_THAT(KindsAndWords("1 /CutShort"), ElementsAre("n:1"));
  EXPECT_THAT(KindsAndWords("1 % open"), ElementsAre("n:1"));
}

TEST(WordReader, TakesStringsWhole) {
  EXPECT_THAT(Words(R"(<41 42><<(x(y)z)w(\)\\)v)"),
              ElementsAre("<41 42>", "<<", "(x(y)z)", "w", R"((\)\\))", "v"));
  // Unlike names, strings left open are returned up to the end of the data.
  EXPECT_THAT(Words("<41"), ElementsAre("<41"));
  EXPECT_THAT(Words("(a(b)\\"), ElementsAre("(a(b)\\"));
}

TEST(Syntax, DecodesNameEscapes) {
  EXPECT_EQ(PDF_DecodeName("A#20B#e9#E9"), "A B\xE9\xE9");
  // An escape needs two characters after the '#'. A character that is no hex digit counts as 0, so
  // "#4z" is 0x40, '@'.
  EXPECT_EQ(PDF_DecodeName("A#2"), "A#2");
  EXPECT_EQ(PDF_DecodeName("#zz#4z"), CKV_ByteStringView("\0@"sv));
  EXPECT_EQ(PDF_DecodeName(""), "");
}

TEST(Syntax, ClampsToUnitButPassesNan) {
  EXPECT_EQ(PDF_ClampToUnit(-0.5f), 0);
  EXPECT_EQ(PDF_ClampToUnit(1.5f), 1);
  EXPECT_TRUE(std::isnan(PDF_ClampToUnit(NAN)));
}

}  // namespace
