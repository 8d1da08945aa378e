// The fifteen standard Huffman tables, held against the rows that T.88 Annex B prints.

#include <gtest/gtest.h>

#include "tests/jbig2/decoding.h"
#include "tests/support/jbig2/annex_b_tables.h"

namespace jbig2_test {
namespace {

using enum jbig2::StandardTable;

// The rows of a table cover every value once, from the lower range row up.
void ExpectRowsCoverTheLine(std::span<const AnnexBRow> rows) {
  int64_t next = 0;
  bool first = true;
  uint64_t kraft = 0;  // in units of 2^-32
  for (const AnnexBRow& row : rows) {
    if (row.PREFLEN) kraft += uint64_t{1} << (32 - row.PREFLEN);
    if (row.kind != AnnexBRow::kValues) continue;
    EXPECT_EQ(int64_t{row.high} - row.low + 1, int64_t{1} << row.RANGELEN) << row.low;
    if (!first) {
      EXPECT_EQ(row.low, next);
    }
    first = false;
    next = int64_t{row.high} + 1;
  }
  for (const AnnexBRow& row : rows) {
    if (row.kind == AnnexBRow::kLower) {
      EXPECT_EQ(row.low, rows[0].low - 1);
    }
    if (row.kind == AnnexBRow::kUpper) {
      EXPECT_EQ(row.low, next);
    }
  }
  EXPECT_EQ(kraft, uint64_t{1} << 32) << "every bit string begins with a code";
}

TEST(Jbig2StandardTables, HoldTheRowsOfAnnexB) {
  CPDF_Jbig2Interface module;
  jbig2::StandardTables tables(&module);
  for (int which = kB1; which <= kB15; ++which) {
    SCOPED_TRACE("B." + std::to_string(which + 1));
    const std::span<const AnnexBRow> rows = kAnnexB[which];
    ExpectRowsCoverTheLine(rows);

    // Value rows in order, then the lower and upper range rows, present or not, then OOB.
    struct Expected {
      JBig2_StandardTableLine line;
      bool present;
    };
    std::vector<Expected> expected;
    Expected lower{{0, 32, 0}, false}, upper{{0, 32, 0}, false};
    bool oob = false;
    for (const AnnexBRow& row : rows) {
      const JBig2_StandardTableLine line{row.PREFLEN, row.RANGELEN, row.low};
      switch (row.kind) {
        case AnnexBRow::kValues: expected.push_back({line, true}); break;
        case AnnexBRow::kLower: lower = {line, true}; break;
        case AnnexBRow::kUpper: upper = {line, true}; break;
        case AnnexBRow::kOutOfBand: oob = true; break;
      }
    }
    expected.push_back(lower);
    expected.push_back(upper);
    if (oob) expected.push_back({{rows.back().PREFLEN, 0, 0}, true});

    const CJBig2_HuffmanCodeTable* table = tables.Get(static_cast<jbig2::StandardTable>(which));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->HTOOB, oob);
    ASSERT_EQ(table->lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      const JBig2_StandardTableLine& line = table->lines[i];
      EXPECT_EQ(line.PREFLEN, expected[i].line.PREFLEN);
      EXPECT_EQ(line.RANGELEN, expected[i].line.RANGELEN);
      if (expected[i].present) {
        EXPECT_EQ(line.RANGELOW, expected[i].line.RANGELOW);
      }
    }
  }
}

// Both ends of every row; a range row has one end, and a value far beyond it.
std::vector<int32_t> EndValues(jbig2::StandardTable which) {
  std::vector<int32_t> values;
  for (const AnnexBRow& row : kAnnexB[which]) {
    switch (row.kind) {
      case AnnexBRow::kValues: values.insert(values.end(), {row.low, row.high}); break;
      case AnnexBRow::kLower: values.insert(values.end(), {row.low, row.low - 1000}); break;
      case AnnexBRow::kUpper: values.insert(values.end(), {row.low, row.low + 1000}); break;
      case AnnexBRow::kOutOfBand: break;
    }
  }
  return values;
}

const std::vector<Picture> kDot = {Picture(1, 1, true)};

struct Layout {
  int width, height;
  std::vector<Instance> instances;
};

// Dots placed so that the field of `table` takes each end value in turn. A value is taken once
// away from a fixed place and once back to it, so that every dot shows where the value put it.
Layout PlaceDots(jbig2::StandardTable table) {
  constexpr int kHome = 3100, kWidth = 8400;
  std::vector<Instance> dots;
  if (table <= kB7) {  // the first S of each strip
    dots.push_back({0, kHome, 0});
    for (const int32_t value : EndValues(table)) {
      const int y = static_cast<int>(dots.size());
      dots.insert(dots.end(), {{0, kHome + value, y}, {0, kHome, y + 1}});
    }
    return {kWidth, static_cast<int>(dots.size()), dots};
  }
  if (table <= kB10) {  // the S steps within a strip
    dots.push_back({0, kHome, 0});
    for (const int32_t value : EndValues(table))
      dots.insert(dots.end(), {{0, kHome + value, 0}, {0, kHome, 0}});
    return {kWidth, 1, dots};
  }
  int y = -1;  // the strip steps
  for (const int32_t value : EndValues(table)) dots.push_back({0, 0, y += value});
  return {1, y + 1, dots};
}

TEST(Jbig2StandardTables, DecodeTextRegionsWithAnEndValueOfEveryRow) {
  for (const jbig2::StandardTable table : {kB6, kB7, kB8, kB9, kB10, kB11, kB12, kB13}) {
    SCOPED_TRACE("B." + std::to_string(table + 1));
    const auto [width, height, dots] = PlaceDots(table);
    TextOptions options{.coding = Coding::kHuffman};
    (table <= kB7 ? options.fs_table : table <= kB10 ? options.ds_table : options.dt_table) = table;
    const Picture page = Render(width, height, kDot, dots);
    ExpectPage({PageInformation(width, height), SymbolDictionary(kDot),
                TextRegion(width, height, kDot, dots, {1}, options)},
               page);

    // Aggregate symbols code their parts with B.6, B.8 and B.11.
    if (table != kB6 && table != kB8 && table != kB11) continue;
    SCOPED_TRACE("in an aggregate symbol");
    ExpectPage({PageInformation(width, height), SymbolDictionary(kDot),
                AggregateDictionary({{page, dots}}, {Coding::kHuffman, {1}, kDot}),
                TextRegion(width, height, {page}, {{0, 0, 0}}, {2})},
               page);
  }
}

}  // namespace
}  // namespace jbig2_test
