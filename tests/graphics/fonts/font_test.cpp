/*
 * Checks the font object, its character lookup and its glyph cache against fonts built in memory.
 * The fixture assembles tables into a file, loads it into one font and keeps the bytes beside it;
 * the encoding and cache tests run on the same fixture under other suite names. Lookups are probed
 * with charmaps that disagree, so that a result tells which of them answered. A mock can stand in
 * for the outside font source, and allocation scopes check that faces and caches are given back.
 */
#include "graphics/fonts/font.h"

#include <gmock/gmock.h>

#include FT_MODULE_H
#include FT_MULTIPLE_MASTERS_H

#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

#include "core/streams/memory_stream.h"
#include "graphics/fonts/charsets.h"
#include "graphics/fonts/external_fonts.h"
#include "graphics/fonts/font_cache.h"
#include "graphics/fonts/font_encoding.h"
#include "graphics/fonts/font_manager.h"
#include "tests/graphics/fonts/font_testing.h"
#include "tests/support/core/allocation.h"

namespace {

using test_font::Font;
constexpr uint32_t kNone = IKV_FontEncoding::kNone;

class FontObject : public FontTest {
 protected:
  // The old bytes stay in file_ until font_ has taken the new ones, so a face that still points
  // into them can be dropped first. ASSERT_TRUE returns from this function alone: after a failed
  // load the test runs on.
  void Load(const test_font::Tables& tables) {
    Bytes file = test_font::Assemble(tables);
    ASSERT_TRUE(font_.LoadEmbedded(file));
    // Moving hands over the buffer itself, so addresses taken in it during the load stay good.
    file_ = std::move(file);
  }
  void Load(const Font& font) { Load(font.BuildTables()); }

  Bytes file_;
  // Declared after the bytes, so it is destroyed before them.
  CKV_Font font_;
};

TEST_F(FontObject, ReportsWidthsNamesAndStyles) {
  Load({.style = "Black Oblique",
        .units_per_em = 2048,
        .glyphs = {{}, {1229, 0, test_font::Triangle(9)}}});
  // 1229 units of 2048 to the em are 600.1 thousandths, reported as 600.
  EXPECT_EQ(font_.GetGlyphWidth(1), 600);
  // The font has glyphs 0 and 1; an index past the end has no width.
  EXPECT_EQ(font_.GetGlyphWidth(2), 0);
  EXPECT_TRUE(font_.IsBold() && font_.IsSfntFont() && font_.is_embedded());
  // The word Oblique in the style does not count as italic, while Black above counts as bold.
  EXPECT_FALSE(font_.IsItalic() || font_.IsFixedWidth());
  font_.AdjustMultipleMaster(1, 100, 700);
  EXPECT_EQ(font_.GetGlyphWidth(1), 600);

  test_font::Tables tables = Font().BuildTables();
  // Each record gives platform, encoding, language and name id. Ids 16 and 17 are the typographic
  // family and style, and 21 is the WWS family, which wins while the selection bit is clear.
  tables[FourCC("name")] =
      test_font::NameTable({{3, 1, 0x409, 16, test_font::Utf16BE(u"Typographic")},
                            {3, 1, 0x409, 21, test_font::Utf16BE(u"\u660E")},
                            {3, 1, 0x409, 17, test_font::Utf16BE(u"ITALIC")}});
  Load(tables);
  EXPECT_EQ(font_.GetFamilyName(), "\xE6\x98\x8E");
  EXPECT_TRUE(font_.IsItalic());
  // The field is a big-endian word at offset 62, so a 1 in its first byte sets bit 8.
  tables[FourCC("OS/2")][62] = 1;  // fsSelection: the ordinary names follow the WWS model
  Load(tables);
  EXPECT_EQ(font_.GetFamilyName(), "Typographic");

  ASSERT_TRUE(font_.LoadSubstitute("Symbol", false, 0, 0, 0, 0));
  // The scale of a substitute applies to the width that is reported, not just to drawing.
  font_.subst_font()->width_scale = 0.5f;
  EXPECT_EQ(font_.GetGlyphWidth(FT_Get_Name_Index(font_.face(), "alpha")), 316);
}

TEST_F(FontObject, RefusesFormatsThatPdfDoesNotHave) {
  FT_Library library = KV_GetGraphicsModule()->font_manager()->InitFontLibrary();
  // FT_Get_Module finds a driver by its registered name and gives null when the library was built
  // without it, so a changed module list shows up here.
  for (const char* name : {"truetype", "type1", "cff", "t1cid"})
    EXPECT_TRUE(FT_Get_Module(library, name));
  for (const char* name : {"bdf", "pcf", "type42", "autofitter"})
    EXPECT_FALSE(FT_Get_Module(library, name));
}

TEST_F(FontObject, LeavesAFaceWithOneDesignAxisAlone) {
  // One Weight axis with two masters: the map takes weight 100 to 0 and 900 to 1, and the vector
  // [1 0] starts the face at the first master, which is blend coordinate 0.
  const std::string program = R"(%!PS-AdobeFont-1.0: One
/FontName /One def /FontType 1 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox {0 0 9 9} def
/BlendAxisTypes [/Weight] def /BlendDesignPositions [[0] [1]] def
/BlendDesignMap [[[100 0] [900 1]]] def /WeightVector [1 0] def
currentfile eexec
)";
  // eexec drops the first four decrypted bytes, so the dots carry nothing. A lenIV of -1 leaves
  // the charstring itself unencrypted.
  std::string secret =
      "....dup /Private 1 dict dup begin /lenIV -1 def /CharStrings 1 dict dup begin "
      "/.notdef 4 RD \x8B\xEF\x0D\x0E ND end closefile\n";
  uint16_t key = 55665;
  for (char& c : secret) {
    // The shift binds tighter than the exclusive or. The first dot, 0x2E, meets 55665 >> 8 = 0xD9
    // and becomes 0xF7, which is no hex digit, so the section is read as binary.
    c = static_cast<char>(c ^ key >> 8);
    // The key feeds on the encrypted byte, so this has to follow the line above. The unsigned
    // factor matters: the product can reach about 3.5 billion, more than an int holds.
    key = static_cast<uint16_t>((static_cast<uint8_t>(c) + key) * 52845u + 22719);
  }
  file_.assign(program.begin(), program.end());
  file_.insert(file_.end(), secret.begin(), secret.end());
  ASSERT_TRUE(font_.LoadEmbedded(file_));
  // Without this the last check would also pass for a face that has no axes to move.
  ASSERT_TRUE(FT_HAS_MULTIPLE_MASTERS(font_.face()));
  font_.AdjustMultipleMaster(0, 500, 900);
  // A value the query cannot leave behind if it works, so the 0 below was really read.
  FT_Fixed position = -1;
  FT_Get_MM_Blend_Coordinates(font_.face(), 1, &position);
  EXPECT_EQ(position, 0);
}

TEST_F(FontObject, EachLoadGivesBackWhatTheLastOneTook) {
  const Bytes collection = test_font::AssembleCollection({{}, {.family = "Second"}});
  const auto stream = KV_CreateMemoryRead(collection);
  // Opened after the collection and the stream exist, so their blocks are not counted against the
  // font.
  const AllocationScope scope;
  int32_t count = 0;
  ASSERT_TRUE(font_.LoadFile(stream.get(), 1, &count, /*vertical=*/true));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(font_.GetFamilyName(), "Second");
  EXPECT_EQ(font_.GetGlyphWidth(2), 700);
  EXPECT_TRUE(font_.vertical());

  ASSERT_TRUE(font_.LoadMultipleMaster(0, 400, 0));
  ASSERT_TRUE(font_.LoadEmbedded(collection));
  // Loading a real file discards the record of the substitute that was loaded before it.
  EXPECT_EQ(font_.subst_font(), nullptr);
  // Both loads fail, on a negative face index and on a file cut to 50 bytes. A failure also
  // empties the font instead of leaving the previous face in place.
  EXPECT_FALSE(font_.LoadFile(stream.get(), -1));
  EXPECT_FALSE(font_.LoadEmbedded(std::span(collection).first(50)));
  EXPECT_EQ(font_.face(), nullptr);
  EXPECT_EQ(font_.GetGlyphWidth(1), 0);
  // Nothing may remain although font_ itself is still alive.
  EXPECT_EQ(scope.live_blocks(), 0u);
}

// Plays both outside roles at once and is installed in the graphics module for as long as it
// lives. Fonts that got a face from it must be destroyed first, since the destructor takes it out
// again.
class MockSource : public IKV_FontSource, public IKV_FontProvider {
 public:
  MockSource() { Install(this); }
  ~MockSource() { Install(nullptr); }

  MOCK_METHOD(FT_Face, FindSubstFont,
              (CKV_ByteStringView, bool, uint32_t, int16_t, int32_t, int32_t, CKV_SubstFont*),
              (override));
  MOCK_METHOD(void, ReleaseFace, (FT_Face), (override));
  FT_Face GetMultipleMasterFace(uint32_t, int16_t, int32_t, CKV_SubstFont*) override {
    return nullptr;
  }
  int32_t GetGlyphWidth(uint32_t glyph, const CKV_Font*) override { return 10 * glyph; }
  bool IsBold(const CKV_Font*) override { return true; }
  bool IsItalic(const CKV_Font*) override { return false; }

 private:
  static void Install(MockSource* source) {
    KV_GetGraphicsModule()->SetFontSource(source);
    KV_GetGraphicsModule()->SetFontProvider(source);
  }
};

TEST_F(FontObject, AnOutsideSourceSuppliesAndTakesBackFaces) {
  using namespace font_flag;
  using testing::_;
  Load(Font());
  // Declared before the font that uses it, so it is still installed when that font gives its face
  // back.
  MockSource source;
  // The flags arrive already adjusted: kAdjustByCodePage with code page 1252 has become kSerif and
  // kFromCodePage. The other arguments pass through unchanged.
  EXPECT_CALL(source, FindSubstFont(_, true, kSerif | kFromCodePage, 700, -5, 1252, _))
      .WillOnce(testing::Return(font_.face()));
  // The face belongs to font_, so the borrower has to return it once and must not free it.
  EXPECT_CALL(source, ReleaseFace(font_.face()));
  CKV_Font font;
  EXPECT_TRUE(font.LoadSubstitute("X", true, kAdjustByCodePage, 700, -5, 1252));

  // The mock has no multiple master face to give, yet the font keeps a substitution record after
  // the failure.
  EXPECT_FALSE(font.LoadMultipleMaster(0, 0, 0));
  EXPECT_NE(font.subst_font(), nullptr);
  // The width comes from the provider, 10 * 7, and not from the face.
  EXPECT_EQ(font.GetGlyphWidth(7), 70);
  EXPECT_TRUE(font.IsBold());
}

TEST_F(FontObject, PanoseCorrectsTheFlags) {
  using namespace font_flag;
  // Each row holds the bytes, the flags given and the flags expected. Fewer than seven bytes
  // correct nothing: 8, 0, 2, 0, 0, 1 leaves serif set, and the same bytes with one more 0 clear
  // it. The first byte can outweigh the flag: with the rest equal, 2 removes serif and 1 adds it.
  const std::tuple<Bytes, uint32_t, uint32_t> cases[] = {
      {{}, kFixedPitch, kFixedPitch | kFromCodePage},
      {{8, 0, 2, 0, 0, 1}, kSerif, kSerif},
      {{0, 0, 2, 0, 0, 9, 0}, kSerif, kSerif | kFromCodePage},
      {{8, 0, 2, 0, 0, 1, 0}, kSerif, 0},
      {{10, 0, 2, 15, 0, 9, 0}, kSerif, kFixedPitch | kFromCodePage},
      {{2, 0, 4, 11, 0, 1, 0}, kSerif, 0},
      {{1, 0, 4, 11, 0, 1, 0}, 0, kSerif},
      {{2, 0, 2, 11, 0, 9, 0}, 0, kSerif | kFixedPitch | kFromCodePage}};
  for (const auto& [panose, flags, adjusted] : cases) {
    font_.SetPanose(CKV_ByteStringView(std::span<const uint8_t>(panose)));
    // kCompleteDescriptor must come through untouched whatever the bytes say.
    EXPECT_EQ(font_.AdjustFlagsByCodePage(flags | kCompleteDescriptor, 0),
              adjusted | kCompleteDescriptor);
    // Code page 950 adds kFromCodePage in every row, on top of the same corrections.
    EXPECT_EQ(font_.AdjustFlagsByCodePage(flags, 950), adjusted | kFromCodePage);
  }
}

using FontEncoding = FontObject;

TEST_F(FontEncoding, KeepsToItsOwnCharmapAndFallsBackOnTheOthers) {
  // The glyph number reveals the charmap: 'A' is 1 in Unicode and 2 in Mac Roman. Code 0 leads to
  // glyph 7 and '?' to glyph 6, so a failed conversion that yields either would show.
  Load({.glyphs = std::vector<test_font::Glyph>(8, {500, 0, test_font::Triangle(9)}),
        .charmaps = {{1, 0, {{0, 7}, {'A', 2}, {0x8E, 3}, {0xE9, 4}}},
                     {3, 1, {{0, 7}, {'?', 6}, {'A', 1}, {'B', 1}, {0x3044, 4}}},
                     {3, 2, {{'?', 6}, {0x82A0, 5}}}}});
  const auto unicode = KV_CreateFontEncodingEx(&font_);
  const auto jis = KV_CreateFontEncodingEx(&font_, FT_ENCODING_SJIS);
  const auto mac = KV_CreateFontEncodingEx(&font_, FT_ENCODING_APPLE_ROMAN);
  ASSERT_TRUE(unicode && jis && mac);
  EXPECT_FALSE(KV_CreateFontEncodingEx(&font_, FT_ENCODING_BIG5));
  EXPECT_TRUE(unicode->IsUnicodeCompatible());

  EXPECT_EQ(unicode->GlyphFromCharCode('A'), 1u);
  EXPECT_EQ(mac->GlyphFromCharCode('A'), 2u);
  // 'A' and 'B' share glyph 1, and the lower code is returned.
  EXPECT_EQ(unicode->CharCodeFromGlyph(1), 0x41u);
  EXPECT_EQ(mac->CharCodeFromGlyph(1), kNone);

  // The Unicode charmap lacks this letter, and Mac Roman has it at 0x8E, glyph 3. Using 0xE9 there
  // unconverted would give 4.
  EXPECT_EQ(unicode->GlyphFromCharCode(0xE9), 3u);
  EXPECT_EQ(unicode->GlyphFromCharCode(0x3042), 5u);
  // The other way round: Shift-JIS 0x82A2 is U+3044, which the Unicode charmap maps to 4.
  EXPECT_EQ(jis->GlyphFromCharCode(0x82A2), 4u);
  // The detour through another charmap must not leave that one selected on the shared face.
  EXPECT_EQ(font_.face()->charmap->encoding, FT_ENCODING_SJIS);
  // Neither the null glyph nor the question mark stands in for a missing character.
  EXPECT_EQ(mac->GlyphFromCharCode(0xF0), 0u);
  EXPECT_EQ(unicode->GlyphFromCharCode(0x0E01), 0u);
  EXPECT_EQ(jis->GlyphFromCharCode(0x8540), 0u);

  EXPECT_EQ(jis->UnicodeFromCharCode(0x82A0), u"\u3042");
  EXPECT_EQ(jis->CharCodeFromUnicode(0x3042), 0x82A0u);
  // The caron is the last code of Mac Roman; the multiplication sign below has none there.
  EXPECT_EQ(mac->CharCodeFromUnicode(0x2C7), 0xFFu);
  EXPECT_EQ(mac->CharCodeFromUnicode(0xD7), kNone);
  EXPECT_EQ(unicode->NameFromGlyph(1), "");
}

TEST_F(FontEncoding, FindsNamesAndSymbolPages) {
  ASSERT_TRUE(font_.LoadEmbedded(BuiltinProgram(kSymbolFont)));
  const auto named = KV_CreateFontEncodingEx(&font_, FT_ENCODING_ADOBE_CUSTOM);
  EXPECT_EQ(named->NameFromGlyph(named->GlyphFromName("approxequal")), "approxequal");
  EXPECT_EQ(named->CharCodeFromUnicode(0xE9), kNone);

  Load({.charmaps = {{1, 0, {{'B', 2}}}, {3, 0, {{0xF141, 1}}}, {3, 1, {{'C', 1}}}}});
  // With no encoding asked for, the symbol charmap is chosen although a Unicode one exists.
  EXPECT_EQ(KV_CreateFontEncodingEx(&font_)->tag(), FT_ENCODING_MS_SYMBOL);
  testing::NiceMock<MockSource> source;
  ON_CALL(source, FindSubstFont).WillByDefault(testing::Return(font_.face()));
  CKV_Font substitute;
  ASSERT_TRUE(substitute.LoadSubstitute("X", true, 0, 0, 0, 0));
  const auto encoding = KV_CreateFontEncodingEx(&substitute, FT_ENCODING_UNICODE);
  EXPECT_EQ(encoding->GlyphFromSymbolCharCode('A'), 0u);
  // Only a symbol substitute gets the further search: 'A' is found at 0xF100 + 0x41, and 'B' in
  // the Mac charmap.
  substitute.subst_font()->charset = kSymbolCharset;
  EXPECT_EQ(encoding->GlyphFromSymbolCharCode('A'), 1u);
  EXPECT_EQ(encoding->GlyphFromSymbolCharCode('B'), 2u);
  EXPECT_EQ(encoding->GlyphFromSymbolCharCode('D'), kNone);
  EXPECT_EQ(font_.face()->charmap->encoding, FT_ENCODING_UNICODE);
}

using FontCache = FontObject;

TEST_F(FontCache, FreesAFaceCacheWithItsLastUser) {
  const AllocationScope scope;
  CKV_FontCache& cache = *KV_GetGraphicsModule()->GetFontCache();
  Load(Font());
  // Acquiring twice gives one shared cache with two uses to account for.
  EXPECT_EQ(cache.AcquireFont(&font_), cache.AcquireFont(&font_));
  cache.FreeCache(false);
  cache.ReleaseFont(&font_);
  EXPECT_GT(scope.live_blocks(), 0u);
  // Once the font lets go of its face, the cache must go with it.
  font_.Borrow(nullptr);
  EXPECT_EQ(scope.live_blocks(), 0u);
}

TEST_F(FontCache, SweepsAndAccountsUnlessItIsBusy) {
  Load(Font());
  CKV_FontCache cache;
  CKV_FaceCache& glyphs = *cache.AcquireFont(&font_);
  glyphs.sizes["12"] = std::make_unique<CKV_FaceCache::SizeCache>();
  (*glyphs.sizes["12"])[1] = KV_NewBitmap(100, 10, KV_DIBFormat::k8bppRgb);
  (*glyphs.sizes["12"])[2] = KV_NewBitmap(100, 10, KV_DIBFormat::k8bppMask);
  glyphs.scratch_bitmap = KV_NewBitmap(32, 1, KV_DIBFormat::k1bppRgb);
  glyphs.outlines[1] = std::make_unique<CKV_PathData>();
  glyphs.outlines[1]->SetPointCount(7);
  // 1000 pixels of one byte, with 256 palette entries of four bytes for the RGB bitmap; 32 pixels
  // of one bit with two palette entries; seven path points of 12 bytes. Together 3120.
  constexpr int32_t kSize = (1000 + 1024) + 1000 + (4 + 8) + 84;
  EXPECT_EQ(glyphs.GetMemorySize(), kSize);
  // The extra 5 belongs to no cache, so it shows that a sweep subtracts what it measured and does
  // not just reset the total.
  cache.AddMemory(kSize + 5);

  const CKV_Font faceless;
  cache.AcquireFont(&faceless);
  cache.AcquireFont(&faceless)->scratch_bitmap = KV_NewBitmap(8, 8, KV_DIBFormat::k8bppMask);
  {
    const CKV_ScopedLock lock(cache.mutex());
    // FreeCache must give up when the mutex is taken; if it waited, join would never return. It
    // needs a second thread, as this one holds the lock.
    std::thread([&] { cache.FreeCache(true); }).join();
  }
  EXPECT_EQ(cache.GetMemoryTotal(), kSize + 5);
  cache.FreeCache(false);
  // The faceless font, acquired twice, takes nothing off the total here.
  EXPECT_EQ(cache.GetMemoryTotal(), 5);
  cache.FreeCache(true);
  EXPECT_EQ(cache.GetMemoryTotal(), 0);
}

TEST_F(FontCache, IsDestroyedWholeOnceAnotherThreadLetsGo) {
  Load(Font());
  const AllocationScope scope;
  auto cache = std::make_unique<CKV_FontCache>();
  cache->AcquireFont(&font_)->scratch_bitmap = KV_NewBitmap(8, 8, KV_DIBFormat::k8bppMask);
  KV_Mutex* const mutex = cache->mutex();
  // A plain flag: a wait on std::latch in the Windows build was seen to hang under Wine.
  std::atomic<bool> locked = false;
  std::atomic<bool> let_go = false;
  // Declared last, so it is joined before the flags it refers to go out of scope.
  std::jthread holder([&] {
    const CKV_ScopedLock lock(mutex);
    locked = true;
    // Gives a destructor that does not wait the time to return early, with let_go still false.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Set while the lock is held, so whoever gets the mutex next sees it.
    let_go = true;
  });
  while (!locked) std::this_thread::yield();
  cache.reset();
  EXPECT_TRUE(let_go);
  EXPECT_EQ(scope.live_blocks(), 0u);
}

}  // namespace
