// Finding the segments that a segment refers to.

#include <random>

#include "tests/jbig2/decoding.h"

namespace jbig2_test {
namespace {

// The first of the decoded records of that number, looked for one by one.
const CJBig2_SegmentRecord* FirstOfNumber(const jbig2::SegmentList& list, uint32_t number) {
  for (size_t i = 0; i < list.decoded_count; ++i) {
    if (list.records[i].number == number) return &list.records[i];
  }
  return nullptr;
}

// Appends and decodes records of those numbers.
void AddDecoded(jbig2::SegmentList& list, const std::vector<uint32_t>& numbers) {
  ASSERT_TRUE(list.records.Reserve(list.records.size() + numbers.size()));
  for (const uint32_t number : numbers) {
    CJBig2_SegmentRecord record(list.records.module());
    record.number = number;
    ASSERT_TRUE(list.records.Append(std::move(record)));
    ASSERT_TRUE(list.AddDecoded());
  }
}

TEST(Jbig2Segments, FindGivesTheFirstDecodedRecordOfANumberGlobalsFirst) {
  CPDF_Jbig2Interface module;
  std::mt19937 random(7);
  const auto numbers = [&](size_t count, uint32_t range) {
    std::vector<uint32_t> drawn(count);
    for (uint32_t& number : drawn) number = random() % range;
    return drawn;
  };
  jbig2::SegmentList globals(&module);
  AddDecoded(globals, numbers(37, 60));
  jbig2::SegmentList list(&module);
  list.globals = &globals;
  // Duplicates and numbers out of order, each lookup checked after every record decoded.
  for (const uint32_t number : numbers(700, 300)) {
    AddDecoded(list, {number});
    for (uint32_t wanted = 0; wanted <= 300; wanted += 7) {
      const CJBig2_SegmentRecord* global = FirstOfNumber(globals, wanted);
      ASSERT_EQ(list.Find(wanted), global ? global : FirstOfNumber(list, wanted))
          << wanted << " after " << list.decoded_count;
    }
  }
  // A record not yet counted as decoded is not found.
  CJBig2_SegmentRecord pending(&module);
  pending.number = 1000;
  ASSERT_TRUE(list.records.Append(std::move(pending)));
  EXPECT_EQ(list.Find(1000), nullptr);
}

// Index entries examined while decoding `extensions` extension segments and then dictionaries
// that each refer to the last 64 of them.
size_t EntriesExaminedForLateReferences(uint32_t extensions) {
  Segments segments = {PageInformation(8, 8)};
  for (uint32_t i = 0; i < extensions; ++i) segments.push_back({.type = SegmentType::kExtension});
  std::vector<uint32_t> late(64);
  for (uint32_t i = 0; i < 64; ++i) late[i] = extensions - i;
  for (int i = 0; i < 16; ++i) segments.push_back(SymbolDictionary({}, {.referred_to = late}));
  CPDF_Jbig2Interface module;
  const Bytes file = SequentialFile(segments);
  const auto context = JBig2_CreateContext(&module, {file}, jbig2::StreamKind::kFile, nullptr);
  JBig2_ContinueContext(*context, nullptr);
  EXPECT_EQ(context->segments.decoded_count, segments.size());
  return context->segments.entries_examined;
}

TEST(Jbig2Segments, FindingLateSegmentsCostsLittleMoreInALongerStream) {
  const size_t shorter = EntriesExaminedForLateReferences(1000);
  const size_t longer = EntriesExaminedForLateReferences(16000);
  EXPECT_GT(shorter, 0u);
  // Sixteen times the segments: a search through them all would examine about sixteen times
  // the entries, and a logarithmic one well under twice as many.
  EXPECT_LT(longer, 2 * shorter) << shorter << " then " << longer;
}

}  // namespace
}  // namespace jbig2_test
