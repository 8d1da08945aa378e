#include "pdf/font/gsub_table.h"

#include <gtest/gtest.h>

#include "tests/support/core/allocation.h"
#include "tests/support/pdf/font_fixtures.h"

namespace {

using test_font::Bytes;
using test_font::Words;

// -1 without a vertical form.
int Vertical(const Bytes& table, uint32_t glyph) {
  CKV_CTTGSUBTable gsub;
  gsub.LoadTable(table);
  uint32_t substitute = 0;
  return gsub.GetVerticalGlyph(glyph, substitute) ? static_cast<int>(substitute) : -1;
}

TEST(Gsub, ReadsBothFormatsOfSubstitutionAndCoverage) {
  const Bytes table = VerticalGsub({
      Words({3, 6, 50, /*coverage*/ 1, 1, 100}),
      Words({1, 6, -2, /*coverage*/ 1, 2, 100, 1}),
      // Of two ranges that hold a glyph, the later counts, also without a substitute.
      Words({2, 10, 2, 80, 81, /*coverage*/ 2, 3, 30, 30, 0, 31, 31, 1, 31, 31, 5}),
      Words({2, 12, 3, 70, 71, 72, /*coverage*/ 2, 2, 10, 12, 1, 100, 100, 0}),
  });
  const std::pair<int, int> kCases[] = {{100, 98}, {1, 0xFFFF}, {9, -1},  {10, 71},
                                        {11, 72},  {12, -1},    {30, 80}, {31, -1}};
  for (const auto& [glyph, substitute] : kCases)
    EXPECT_EQ(Vertical(table, glyph), substitute) << glyph;

  Bytes other_version = table;
  other_version[3] = 1;
  EXPECT_EQ(Vertical(other_version, 100), -1);
  for (size_t size = 0; size < table.size(); ++size)
    EXPECT_EQ(Vertical(Bytes(table.begin(), table.begin() + size), 10), -1) << size;
}

TEST(Gsub, PrefersTheFeaturesThatALanguageNames) {
  const auto with_language_feature = [](int feature) {
    // clang-format off
    return Words({
        1, 0,      10,     36, 70,                                                // header
        1, 1,      1,      8,  0,      1,      1,  1, 10, 0, 0xFFFF, 1, feature,  // a script with
                                                                                  // one language
        2, 0x7665, 0x7274, 14, 0x7672, 0x7432, 20, 0, 1,  0,  // "vert": lookup 0
        0, 3,      2,      1,  9,      0,      0,             // "vrt2": lookups 2, 1 and 9
        3, 8,      28,     48,                                // lookups that add 1, 2 and 3
        1, 0,      1,      8,  1,      6,      1,  1, 1,  5, 1,      0, 1,       8, 1,
        6, 2,      1,      1,  5,      4,      0,  1, 8,  1, 6,      3, 1,       1, 5,
    });
    // clang-format on
  };
  EXPECT_EQ(Vertical(with_language_feature(1), 5), 7);  // lookup 2 is of another type
  EXPECT_EQ(Vertical(with_language_feature(2), 5), 6);  // there is no such feature
}

// Five lookups of "salt", each of all 65,536 glyphs, come before the one of "vert": more glyphs in
// all than the reader allows, which only what the vertical features name may spend.
TEST(Gsub, OtherSubstitutionsDoNotCrowdOutTheVerticalOnes) {
  constexpr int kOthers = 5;
  // clang-format off
  std::vector<int> words = {
      1, 0, 10, 12, 36 + 2 * kOthers, 0,                        // header, no scripts
      2, 0x7361, 0x6C74, 14, 0x7665, 0x7274, 18 + 2 * kOthers,  // "salt" and "vert"
      0, kOthers,
  };
  // clang-format on
  for (int i = 0; i < kOthers; ++i) words.push_back(i);
  words.insert(words.end(), {0, 1, kOthers, kOthers + 1});
  const int lookups_start = 4 + 2 * kOthers;
  for (int i = 0; i <= kOthers; ++i) words.push_back(lookups_start + 24 * i);
  for (int i = 0; i < kOthers; ++i)
    words.insert(words.end(), {1, 0, 1, 8, /*subtable*/ 1, 6, 1, /*coverage*/ 2, 1, 0, 0xFFFF, 0});
  words.insert(words.end(), {1, 0, 1, 8, /*subtable*/ 1, 6, 1, /*coverage*/ 1, 1, 5});
  EXPECT_EQ(Vertical(Words(words), 5), 6);
  EXPECT_EQ(Vertical(Words(words), 6), -1);
}

TEST(Gsub, ASmallTableCannotTakeMuchMemory) {
  const AllocationScope scope;
  EXPECT_EQ(Vertical(VerticalGsub(std::vector(2000, Words({1, 6, 1, 2, 1, 0, 0xFFFF, 0}))), 5), 6);
  EXPECT_LT(scope.peak_bytes(), 8u << 20);
}

}  // namespace
