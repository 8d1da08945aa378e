// The module's own duties: buffers, the cache, collecting segments and running out of memory.

#include "tests/jbig2/decoding.h"
#include "tests/support/core/allocation.h"

namespace jbig2_test {
namespace {

using enum JBig2_DecodeStatus;

// Symbol index, x and y. With the sizes from Symbols(), the second one covers columns 12 to 20 and
// rows 3 to 8, and so ends exactly at the corner of a 21 x 9 page.
const std::vector<Instance> kInstances = {{0, 2, 1}, {1, 12, 3}};

// Both symbols are 6 rows high, so they are in order of height as a dictionary needs them. Seeds
// less than 100 apart share no random picture between their sets.
std::vector<Picture> Symbols(uint32_t seed) {
  return {Picture::Random(8, 6, seed), Picture::Random(9, 6, seed + 100)};
}

// A page whose symbols come from global segment 0.
const Bytes kImage =
    Embedded({{}, PageInformation(21, 9), TextRegion(21, 9, Symbols(0), kInstances, {0})}, 1);

TEST(Jbig2Module, FillsABufferOfAnyPitchWithOneForWhite) {
  CCodec_Jbig2Module module;
  const Bytes globals = Embedded({SymbolDictionary(Symbols(1))});
  // Starts with a pattern that is neither white nor black, so bytes the decoder failed to write
  // would show.
  Bytes rows(3 * 9, 0x55);
  ASSERT_TRUE(module.Decode({kImage, globals}, {21, 9, 3, rows.data()}));
  // The buffer holds 1 for white while Packed() holds 1 for black, hence the inversion.
  EXPECT_EQ(codec_test::Inverted(rows), Render(21, 9, Symbols(1), kInstances).Packed());

  // The shortest segment header takes 11 bytes, so 10 hold no segment at all. That still counts as
  // success, and the buffer comes back white.
  EXPECT_TRUE(module.Decode({std::span(kImage).first(10)}, {21, 9, 3, rows.data()}));
  EXPECT_EQ(rows, Bytes(3 * 9, 0xFF));

  EXPECT_FALSE(module.Decode({kImage}, {21, 9, 3, rows.data()})) << "no globals";
  // 25 pixels need 4 bytes a row, more than the pitch of 3.
  EXPECT_FALSE(module.Decode({kImage, globals}, {25, 9, 3, rows.data()}));
  EXPECT_FALSE(module.Decode({kImage, globals}, {21, -1, 3, rows.data()}));
}

TEST(Jbig2Module, RefusesAnEmptyFileAndOneAbove256MiBWithoutReadingThem) {
  // Has a size but no content: both reads report failure, so only GetSize() can matter.
  struct ClaimedFile : IKV_FileRead {
    void Release() override {}
    bool IsEOF() override { return false; }
    int64_t GetPosition() override { return 0; }
    size_t ReadBlock(void*, size_t) override { return 0; }
    int64_t GetSize() override { return size; }
    bool ReadBlock(void*, int64_t, size_t) override { return false; }
    int64_t size = 0;
  } file;
  CCodec_Jbig2Module module;
  JBig2_PageBuffer page;
  // One byte above the limit, a size whose low 32 bits are zero, a negative one that would be huge
  // if taken as unsigned, and an empty file.
  for (const int64_t size : {int64_t{0x10000001}, int64_t{1} << 40, int64_t{-1}, int64_t{0}}) {
    file.size = size;
    const AllocationScope scope;
    CCodec_Jbig2DecodeState* state = module.CreateDecodeState();
    EXPECT_EQ(module.StartDecodeFile(state, &file, page, nullptr), kFailed) << size;
    module.DestroyDecodeState(state);
    // A peak below 1 MiB shows that no buffer of the claimed size was requested.
    EXPECT_LT(scope.peak_bytes(), 1u << 20);
  }
}

TEST(Jbig2Module, SkipsTheHeaderOfAnEmbeddedFile) {
  const Picture picture = Picture::Random(21, 9, 1);
  const Bytes file = SequentialFile({PageInformation(21, 9), GenericRegion(picture)});
  EXPECT_EQ(Document().Decode({file}, 21, 9), picture);
}

TEST(Jbig2Module, RemembersTheTwoNewestGlobalDictionaries) {
  // Other symbols under a known key show whether the cache answered.
  const struct {
    int32_t key;
    // Seeds for Symbols(): `given` makes the globals passed in, `shown` the ones the page must
    // display. Where they differ, the cached dictionary was used.
    uint32_t given, shown;
  } steps[] = {{1, 1, 1}, {1, 2, 1}, {2, 2, 2}, {1, 3, 1}, {3, 3, 3},
               {2, 4, 2}, {1, 4, 4}, {0, 5, 5}, {0, 6, 6}, {1, 7, 7}};
  // One document for all steps, as it holds the cache. Key 3 pushes out key 1, although key 1 was
  // used last: age counts from storing, not from use, so key 2 still answers afterwards. Key 0
  // never answers, yet after two such dictionaries key 1 is gone as well.
  Document document;
  for (const auto& [key, given, shown] : steps) {
    const Bytes globals = Embedded({SymbolDictionary(Symbols(given))});
    // Fatal, because each step relies on the cache the steps before it left behind.
    ASSERT_EQ(document.Decode({kImage, globals, key}, 21, 9),
              Render(21, 9, Symbols(shown), kInstances));
  }
}

TEST(Jbig2Module, InheritsContextsFromAGlobalDictionaryForEveryImage) {
  constexpr uint16_t kInherit = 1 << 8, kRetain = 1 << 9;
  // Codes the same symbols as the global dictionary, to bring the writer's contexts to the state
  // that dictionary retains. Its output is thrown away; only the contexts serve, as the starting
  // point for the heir.
  ArithWriter trained;
  for (const Picture& symbol : Symbols(1)) trained.Generic(symbol, {});
  trained.Flush();
  const Bytes globals = Embedded({SymbolDictionary(Symbols(1), {.more_flags = kRetain})});
  const Segment heir = SymbolDictionary(
      Symbols(2),
      {.referred_to = {0}, .inputs = Symbols(1), .more_flags = kInherit, .contexts = &trained});
  // The empty first segment only takes number 0, which belongs to the globals, and is left out of
  // the stream. The heir is thus segment 2, the one the text region refers to.
  const Bytes image = Embedded(
      {{}, PageInformation(21, 9), heir, TextRegion(21, 9, Symbols(2), kInstances, {2})}, 1);

  Document document;
  // The second round finds key 7 in the cache. It comes out right only if decoding the first image
  // left the retained contexts unchanged.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(document.Decode({image, globals, 7}, 21, 9), Render(21, 9, Symbols(2), kInstances));
}

TEST(Jbig2Module, CollectsTheSegmentsOfASequentialStream) {
  const auto collect = [](Bytes bytes) -> std::optional<std::pair<Bytes, Bytes>> {
    CCodec_Jbig2Module module;
    const auto file = KV_CreateMemoryStream(bytes.data(), bytes.size(), false);
    CCodec_Jbig2DecodeState* state = module.CreateDecodeState();
    JBig2_PageBuffer page;
    EXPECT_EQ(module.StartDecodeFile(state, file.get(), page, nullptr), kFinished);
    KV_Free(page.data);
    HeapArray<uint8_t> first, all;
    // Has to come before the state is destroyed, since the segments are collected from it.
    const bool collected = module.CollectSegmentData(state, first, all);
    module.DestroyDecodeState(state);
    if (!collected) return std::nullopt;
    return std::pair(Bytes(first.begin(), first.end()), Bytes(all.begin(), all.end()));
  };
  Segment global = SymbolDictionary(Symbols(1));
  global.page = 0;
  // Declares 5000 bytes but has 2, at the end of the stream. Decoding must still finish, and the
  // collected data must keep the segment as it was written.
  const Segment overlong{.type = SegmentType::kExtension, .data = {1, 2}, .declared_length = 5000};
  const Segments segments = {global, PageInformation(21, 9), overlong};

  // The first part holds just the segment of page 0, the second all three, both without the file
  // header.
  EXPECT_EQ(collect(SequentialFile(segments)), std::pair(Embedded({global}), Embedded(segments)));
  EXPECT_EQ(collect(RandomAccessFile(segments)), std::nullopt);
  // Two segments of page 0 are refused, as is the random-access organisation above.
  EXPECT_EQ(collect(SequentialFile({global, global, PageInformation(21, 9)})), std::nullopt);
}

TEST(Jbig2Module, FailsCleanlyAtEveryAllocationAndEveryTruncation) {
  const auto symbols = Symbols(1);
  const Picture picture = Picture::Random(21, 9, 1);
  // Mixes Huffman and arithmetic coding, aggregates, text, generic and refinement regions, so that
  // failures strike in each of them. The last region replaces the whole page, which leaves
  // `picture` as the result.
  const Bytes file = SequentialFile(
      {PageInformation(21, 9), SymbolDictionary(symbols, {Coding::kHuffman}),
       AggregateDictionary({{Render(21, 9, symbols, kInstances), kInstances}},
                           {Coding::kArith, {1}, symbols}),
       TextRegion(21, 9, symbols, kInstances, {1}, {Coding::kHuffman}), GenericRegion(picture),
       RefinementRegion(picture, Render(21, 9, symbols, kInstances).Draw(picture, 0, 0),
                        {0, 0, kReplace})});
  // Pausing brings the code that suspends and resumes under test too.
  CKV_Pause pause;
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    const auto page = DecodeFile(file, &pause);
    // A failed allocation must lose the page altogether; a partly drawn one would not compare
    // equal to nullopt.
    EXPECT_EQ(page, scope.failed() ? std::nullopt : std::optional(picture));
    EXPECT_EQ(scope.live_blocks(), 0u);
  });

  const AllocationScope scope;
  // Runs through every proper prefix, from no bytes to all but the last. The results are ignored
  // because some prefixes may decode; what counts is that no block stays behind.
  for (auto end = file.begin(); end != file.end(); ++end) DecodeFile({file.begin(), end}, &pause);
  EXPECT_EQ(scope.live_blocks(), 0u);
}

}  // namespace
}  // namespace jbig2_test
