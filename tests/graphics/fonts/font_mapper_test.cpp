/*
 * Asks a font manager for substitutes and compares the PostScript name of the resulting face, and
 * the flags, weight and angle left in the substitution record, with expected values. Faces come
 * from the builtin programs, from a fake system source that also logs its requests, or from a list
 * of font files. The fixture gives each test its own manager, and the source or file list has to
 * be attached before the first lookup that should see it. Later tests go below the manager, to the
 * file matching and to the system source's own choice of families, and some count live allocations
 * to show that faces and files are given back.
 */
#include "graphics/fonts/font_mapper.h"

#include <gmock/gmock.h>

#include <thread>
#include <tuple>

#include "graphics/fonts/charsets.h"
#include "graphics/fonts/font_manager.h"
#include "tests/graphics/fonts/fake_system_fonts.h"
#include "tests/support/core/allocation.h"
#include "tests/support/graphics/font_file_list.h"

namespace {

using font_flag::kCompleteDescriptor;
using Subst = CKV_SubstFont;
using testing::ElementsAre;

struct Query {
  const char* name;
  uint32_t flags = 0;
  int32_t weight = 0;
  int32_t angle = 0;
  int32_t code_page = 0;
  bool truetype = false;
};

class FontMapper : public FontTest {
 protected:
  // The manager takes over the source, which deletes itself on Release, so the reference is good
  // only while the manager keeps it. "Fallback" goes in first because the fake hands its first
  // font to any request for an unknown name.
  FakeSystemFonts& AddSystem() {
    auto* system = new FakeSystemFonts;
    manager_.SetSystemFontInfo(system);
    system->InstallFamily("Fallback");
    return *system;
  }

  // The record is cleared first, so what a test reads from it afterwards comes from this query and
  // not from an earlier one.
  FT_Face Find(const Query& q) {
    subst_ = {};
    return manager_.FindSubstFont(q.name, q.truetype, q.flags, q.weight, q.angle, q.code_page,
                                  &subst_);
  }

  // The weight and angle are those expected in the record after the lookup, not the requested
  // ones; `face` is a PostScript name.
  struct Case {
    Query query;
    const char* face;
    uint32_t flags;
    int32_t weight;
    int32_t angle;
  };

  void Check(const std::vector<Case>& cases) {
    for (const Case& expected : cases) {
      SCOPED_TRACE(expected.query.name);
      EXPECT_EQ(PostScriptName(Find(expected.query)), expected.face);
      EXPECT_EQ(subst_.flags, expected.flags);
      EXPECT_EQ(subst_.weight, expected.weight);
      EXPECT_EQ(subst_.italic_angle, expected.angle);
    }
  }

  // Declared before the manager and so destroyed after it, because tests hand the mapper a pointer
  // to this list.
  FontFileList files_;
  CKV_FontManager manager_;
  CKV_SubstFont subst_;
};

constexpr uint32_t kGeneric = Subst::kBuiltin | Subst::kMultipleMaster;

TEST_F(FontMapper, WithoutSystemFontsUsesTheBuiltinOnes) {
  // Serif weights come out as four fifths of the weight in force. Without a complete descriptor
  // the requested 700 and -9 are ignored and 400 becomes 320; with one, 700 becomes 560 and the
  // angle stays. INT32_MAX gives 1717986917, which a product by four in 32 bits could not reach
  // without overflow. The name "Symbol" counts only in this exact case and only when no TrueType
  // font is asked for.
  Check(
      {{{"Times New Roman,Bold"}, "QuarnSerifOTF-Bold", Subst::kBuiltin | Subst::kAlias, 0, 0},
       {{.name = "@Courier", .truetype = true}, "QuarnFixedOTF", Subst::kBuiltin, 0, 0},
       {{"Symbol"}, "QuarnSymbolOTF", Subst::kBuiltin, 0, 0},
       {{"symbol"}, "QuarnSansMM", kGeneric, 400, 0},
       {{.name = "Symbol", .truetype = true}, "QuarnSansMM", kGeneric, 400, 0},
       {{.name = "ZapfDingbats", .truetype = true}, "QuarnDingbatsOTF", Subst::kBuiltin, 0, 0},
       {{"X", font_flag::kSerif, 700, -9}, "QuarnSerifMM", kGeneric, 320, 0},
       {{"X", font_flag::kSerif | kCompleteDescriptor, 700, -9}, "QuarnSerifMM", kGeneric, 560, -9},
       {{"X", font_flag::kSerif | kCompleteDescriptor, INT32_MAX},
        "QuarnSerifMM",
        kGeneric,
        1717986917,
        0},
       {{"", font_flag::kFromCodePage}, "QuarnSansMM", kGeneric | Subst::kFromCodePage, 400, 0}});
}

TEST_F(FontMapper, FindsInstalledFontsByAnyNameAndNotesWhatToSimulate) {
  FakeSystemFonts& system = AddSystem();
  // Family and PostScript name have nothing in common here, so a hit by either one shows which
  // name was compared.
  system.Install({.family = "My Face", .postscript_name = "Other-Light"});
  system.Install({.family = "Heavy", .postscript_name = "HeavyPS", .bold = true, .italic = true});
  system.InstallFamily("Arial");
  system.InstallFamily("Symbol", kSymbolCharset);
  constexpr uint32_t kStandard = Subst::kExactMatch | Subst::kBuiltin;
  // Spaces and case do not matter for installed names. A style in the name is recorded for
  // simulation only where the face lacks it: "MYFACE-BoldItalic" leaves 700 and -12, while
  // "Heavy,BoldItalic" finds a bold italic face and leaves zeros. In the rows with code page 1253,
  // a positive angle of 3 is dropped and the italic flag alone stands for -12.
  Check({{{"MyFace", kCompleteDescriptor, 900, -20}, "Other-Light", Subst::kExactMatch, 0, 0},
         {{"MYFACE-BoldItalic"}, "Other-Light", Subst::kExactMatch, 700, -12},
         {{"Other-Light"}, "Other-Light", Subst::kExactMatch, 0, 0},
         {{"Heavy,BoldItalic"}, "HeavyPS", Subst::kExactMatch, 0, 0},
         {{"Heavy"}, "HeavyPS", Subst::kExactMatch, 400, 0},
         {{"Arial,Bold"}, "ArialPS", kStandard | Subst::kAlias, 700, 0},
         {{"TimesNewRomanPS,Bold"}, "QuarnSerifOTF-Bold", kStandard, 0, 0},
         {{.name = "Symbol", .truetype = true}, "SymbolPS", Subst::kExactMatch, 0, 0},
         {{"symbol"}, "QuarnSansMM", kGeneric, 400, 0},
         {{"Missing", kCompleteDescriptor, 600, -8}, "QuarnSansMM", kGeneric, 600, -8},
         {{"Missing", font_flag::kSymbolic}, "QuarnSansMM", kGeneric | Subst::kNonSymbol, 400, 0},
         {{"Greek", kCompleteDescriptor, 500, -8, 1253}, "FallbackPS", 0, 500, -8},
         {{"Greek", kCompleteDescriptor, 400, 3, 1253}, "FallbackPS", 0, 0, 0},
         {{"Greek", font_flag::kItalic, 0, 0, 1253}, "FallbackPS", 0, 0, -12}});
  // All the queries above are served from a single listing of the fonts.
  EXPECT_EQ(system.enumerations, 1);

  // The fonts are already listed, so no enumeration will empty the log again and it holds just the
  // three lookups below.
  system.requests.clear();
  Find({"Arial,BoldItalic"});
  Find({"Missing", font_flag::kSerif | font_flag::kScript | font_flag::kFixedPitch});
  Find({"MyriadPro-Bold", font_flag::kSerif});
  // The style is split from the name before the system is asked: "MyriadPro-Bold" becomes
  // "MyriadPro" at 700, with pitch 0 in spite of the serif flag. For "Missing" the three flags
  // together make up the pitch value 81.
  EXPECT_THAT(system.requests,
              ElementsAre("Arial 700 italic 1 0", "Missing 400 1 81", "MyriadPro 700 1 0"));
}

TEST_F(FontMapper, MarksAMissingCjkFontEvenWhenAnotherServes) {
  AddSystem().InstallFamily("MS PGothic", kJapaneseCharset);
  // "Kaku" is not installed, so the Japanese font stands in. The bold and italic of the request
  // then go to the fields for CJK fonts, to be read along with the substitute mark.
  EXPECT_EQ(PostScriptName(Find({.name = "Kaku,BoldItalic", .code_page = 932})), "MSPGothicPS");
  EXPECT_EQ(subst_.family, "MS PGothic");
  EXPECT_EQ(subst_.charset, kJapaneseCharset);
  EXPECT_TRUE(subst_.cjk_substitute && subst_.cjk_italic);
  EXPECT_EQ(subst_.cjk_weight, 700);

  // The hyphen does not hide the installed family, so this is a real hit and carries no mark.
  Find({.name = "MS-PGothic", .code_page = 932});
  EXPECT_FALSE(subst_.cjk_substitute);
}

TEST_F(FontMapper, AnOverrideComesBeforeTheSystemsStandardFont) {
  AddSystem().InstallFamily("Arial");
  // The override for Helvetica is a Courier program, so the result cannot be confused with the
  // installed Arial or with the builtin sans face.
  manager_.SetFontOverride(kHelveticaFont, BuiltinProgram(kCourierFont));
  EXPECT_EQ(PostScriptName(Find({"Arial"})), "QuarnFixedOTF");
}

// Serves one name and notes every question.
class HookMapper : public IKV_FontMapper {
 public:
  // Null hands the question on to the ordinary lookup. The record is left untouched, which is why
  // the test expects zeros for "Hooked".
  FT_Face FindSubstituteFont(const CKV_ByteString& face_name, bool truetype, uint32_t font_flags,
                             int32_t weight, int32_t italic_angle, int32_t code_page,
                             CKV_SubstFont*) override {
    questions.push_back(std::string(face_name.c_str()) + (truetype ? " truetype " : " ") +
                        std::to_string(font_flags) + " " + std::to_string(weight) + " " +
                        std::to_string(italic_angle) + " " + std::to_string(code_page));
    return face_name == "Hooked" ? face.get() : nullptr;
  }

  // Declared before `face`, so the bytes are destroyed after the face that was made from them.
  Bytes data = test_font::Font{.postscript_name = "HookedPS"}.Build();
  KV_FacePtr face;
  std::vector<std::string> questions;
};

// Counts the ends of enumerations.
class EndCounter : public IKV_FontEnumObserver {
 public:
  void OnFamily(const void*, uint32_t) override { ++families; }
  void OnEnd() override { ++ends; }

  int families = 0;
  int ends = 0;
};

TEST_F(FontMapper, AHookIsAskedFirstAndAnObserverSeesTheEnumerationEnd) {
  HookMapper hook;
  hook.face = manager_.CreateMemoryFace(hook.data, 0);
  manager_.SetMapperHook(&hook);
  AddSystem().InstallFamily("Vane");
  EndCounter observer;
  manager_.mapper()->SetEnumObserver(&observer);
  Check({{{"Hooked"}, "HookedPS", 0, 0, 0},
         {{.name = "Vane", .truetype = true}, "VanePS", Subst::kExactMatch, 0, 0},
         {{"Missing", font_flag::kSerif, 700, -9, 1252}, "QuarnSerifMM", kGeneric, 320, 0}});
  // The hook gets the arguments as the caller gave them, before any weight is adjusted: it sees
  // 700 and -9 where the record ends with 320 and 0.
  EXPECT_THAT(hook.questions,
              ElementsAre("Hooked 0 0 0 0", "Vane truetype 0 0 0 0", "Missing 2 700 -9 1252"));
  EXPECT_EQ(observer.ends, 1);
  EXPECT_EQ(observer.families, 0);  // the platform's source reports those
  // The observer and the hook are locals and go before the manager does, so both pointers are
  // withdrawn first.
  manager_.mapper()->SetEnumObserver(nullptr);
  manager_.SetMapperHook(nullptr);
}

TEST_F(FontMapper, ADamagedInstalledFontGivesNoFace) {
  FakeSystemFonts& system = AddSystem();
  system.InstallFamily("Cut");
  // The header takes 12 bytes and each table entry 16, so 40 bytes end inside the second entry.
  // The separate copy of the name table stays whole: the font is still found by name and fails
  // only when its face is opened.
  system.installed.back().file.resize(40);
  EXPECT_EQ(Find({"Cut"}), nullptr);
}

TEST_F(FontMapper, SharesAFileUntilItsLastFaceIsReleased) {
  FakeSystemFonts& system = AddSystem();
  std::vector<test_font::Font> members(18);
  for (size_t i = 0; i < members.size(); ++i) {
    members[i].family = members[i].postscript_name = "Member" + std::to_string(i);
  }
  system.InstallCollection(members);
  // This first lookup makes the manager list the fonts. Done before the scope opens, it keeps the
  // memory of that list out of the count of live blocks.
  manager_.ReleaseFace(Find({"Fallback"}));  // lists the fonts

  const AllocationScope scope;
  // Equal queries have to give the same face, while the italic request gets one of its own.
  const std::vector<FT_Face> faces = {Find({"Fallback"}),        Find({"Fallback"}),
                                      Find({"Fallback,Italic"}), Find({"Member17"}),
                                      Find({"Member1"}),         Find({"Member17"})};
  EXPECT_EQ(faces[0], faces[1]);
  EXPECT_NE(faces[0], faces[2]);
  EXPECT_EQ(faces[3], faces[5]);
  // Two members of a collection read from the same memory, so the file is held once and not once
  // per face.
  EXPECT_EQ(faces[3]->stream->base, faces[4]->stream->base);
  EXPECT_EQ(PostScriptName(faces[3]), "Member17");
  auto& face_data = KV_GetGraphicsModule()->face_data();
  // An entry keyed by a face must vanish with it; otherwise a later face at the same address would
  // meet stale data.
  face_data.emplace(faces[4], nullptr);

  manager_.ReleaseFace(Find({"Symbol"}));
  // Each lookup is paired with one release. A face found twice has to keep working after its first
  // release, and Member17 after Member1 has gone, so every face is shaped just before its own
  // turn.
  for (FT_Face face : faces) {
    EXPECT_EQ(Shape(face, 1)[0], 600);
    manager_.ReleaseFace(face);
  }
  // Strings still held by the record would otherwise be counted as live blocks.
  subst_ = {};
  EXPECT_EQ(scope.live_blocks(), 0u);
  EXPECT_TRUE(face_data.empty());
  EXPECT_EQ(manager_.GetCachedFace("Fallback", 400, false), nullptr);
}

TEST_F(FontMapper, ACollectionHeaderIsNotTrustedBeyondTheData) {
  Bytes file = test_font::AssembleCollection({{}, {}, {}});
  const uint32_t third = test_font::MemberOffset(file, 2);
  EXPECT_EQ(KV_GetTTCFaceIndex(file, third), 2);
  // Bytes 8 to 11 of the header hold the number of members. With this count, a search for an
  // offset that is not there must stop at the end of the data, and it then answers 0.
  StoreBE<uint32_t>(&file[8], UINT32_MAX);
  EXPECT_EQ(KV_GetTTCFaceIndex(file, 0xABCDEF), 0);
  // Member offsets start at byte 12 with four bytes each, so the third one fills bytes 20 to 23. A
  // cut to 23 bytes loses its last byte, and the entry must not be read.
  EXPECT_EQ(KV_GetTTCFaceIndex(std::span(file).first(23), third), 0);

  const AllocationScope scope;
  // The heap copy is handed over with the call. The zero count below shows that it is freed even
  // though no face comes of it.
  EXPECT_EQ(manager_.AddCachedTTCFace(1, HeapCopy(file), third), nullptr);
  EXPECT_EQ(scope.live_blocks(), 0u);
}

TEST_F(FontMapper, SurvivesEveryAllocationFailure) {
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    // Everything is created inside the callback, so each run starts fresh. If the source itself
    // cannot be allocated, only the count of live blocks remains to be checked.
    if (auto* system = new FakeSystemFonts) {
      system->InstallCollection({{.family = "One"}, {.family = "Two"}});
      system->InstallFamily("Three");
      CKV_FontManager manager;
      manager.SetSystemFontInfo(system);
      for (const char* name : {"Two,Bold", "Three", "Missing"}) {
        CKV_SubstFont subst;
        FT_Face face = manager.FindSubstFont(name, false, 0, 0, 0, 0, &subst);
        // Having no face is accepted only in a run where an allocation failed; ReleaseFace then
        // receives null.
        EXPECT_TRUE(face || scope.failed());
        manager.ReleaseFace(face);
      }
    }
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

// A thread that holds the module's lock may ask for a multiple-master face while others substitute.
TEST_F(FontMapper, ThreadsShareFacesWithoutDeadlock) {
  AddSystem();
  const auto substitute = [&] {
    for (int i = 0; i < 300; ++i) {
      CKV_SubstFont subst;
      CKV_Font font;
      font.Borrow(manager_.FindSubstFont("Fallback", false, 0, 0, 0, 0, &subst));
      EXPECT_EQ(font.GetGlyphWidth(2), 700);
      manager_.ReleaseFace(font.face());
      // Held to the end of the pass, so the request below runs under the module's lock while other
      // threads may be inside FindSubstFont. The lookup and release above are made without it.
      const CKV_ScopedLock lock(KV_GetGraphicsLock());
      EXPECT_NE(manager_.GetMultipleMasterFace(0, 0, 0, &subst), nullptr);
    }
  };
  // The threads are joined when this array is destroyed, which comes before the end of the lambda
  // they refer to and of the fixture's manager.
  const std::jthread threads[] = {std::jthread(substitute), std::jthread(substitute),
                                  std::jthread(substitute)};
}

TEST_F(FontMapper, FontFilesAreScored) {
  manager_.mapper()->SetFontEnumerator(&files_);
  files_.Add(test_font::AssembleCollection(
      {{.family = "Alpha", .postscript_name = "A", .code_pages = code_page_bit::kGreek},
       {.family = "Alpha",
        .style = "Bold",
        .postscript_name = "AB",
        .bold = true,
        .code_pages = code_page_bit::kGreek}}));
  // A matching name is enough, and the style then picks the member. For "Beta" the Greek code page
  // brings in the bold member, and the rows for 1180 and 1181 mark the last weight at which it is
  // still accepted. Neither member has a fixed pitch, so the last row ends in the generic face.
  Check({{{"Alpha"}, "A", Subst::kNonSymbol, 400, 0},
         {{"Alpha,BoldItalic"}, "AB", Subst::kNonSymbol, 700, -12},
         {{"Beta"}, "QuarnSansMM", kGeneric, 400, 0},
         // Without the name, the charset, pitch, slant and weight have to agree.
         {{"Beta", kCompleteDescriptor, 1180, 0, 1253}, "AB", Subst::kNonSymbol, 1180, 0},
         {{"Beta", kCompleteDescriptor, 1181, 0, 1253}, "QuarnSansMM", kGeneric, 1181, 0},
         {{"Beta", font_flag::kFixedPitch, 0, 0, 1253}, "QuarnSansMM", kGeneric, 400, 0}});

  test_font::Tables japanese = test_font::Font{.fixed_pitch = true}.BuildTables();
  // The only name record is a Japanese one, so the query in code page 932 has to be compared with
  // a name that is not Latin.
  japanese[FourCC("name")] =
      test_font::NameTable({{3, 1, 0x411, 1, test_font::Utf16BE(u"MS\u660E\u671D")}});
  files_.Add(test_font::Assemble(japanese));
  const auto program = BuiltinProgram(kTimesBoldFont);
  files_.Add({program.begin(), program.end()});
  Find({.name = "\x96\xBE\x92\xA9", .code_page = 932});
  EXPECT_EQ(subst_.family, "Untitled");
  // The front part of a name is enough to find the file: "QuarnSerif" leads to "QuarnSerifOTF
  // Bold".
  Find({"QuarnSerif"});
  EXPECT_EQ(subst_.family, "QuarnSerifOTF Bold");
}

TEST_F(FontMapper, FontFilesWhoseHeadersDoNotFitAddNothing) {
  manager_.mapper()->SetFontEnumerator(&files_);
  Bytes collection = test_font::AssembleCollection({{}}), font = test_font::Font().Build();
  // Four bytes for each of 0x40000001 members make 0x100000004, which wraps to 4 in 32 bits and
  // would seem to fit.
  StoreBE<uint32_t>(&collection[8], 0x40000001);
  // This is the number of tables; 65535 entries of 16 bytes need 1048560 bytes, far more than the
  // file has. The third file, of 5 bytes, is shorter than any header.
  StoreBE<uint16_t>(&font[4], 0xFFFF);
  for (const Bytes& file : {collection, font, Bytes(5)}) files_.Add(file);
  EXPECT_EQ(manager_.mapper()->MatchFontFiles(400, false, 0, 0, "Sample"), nullptr);
}

TEST_F(FontMapper, FontFilesWithoutCodePagesTakeTheirCharsetsFromTheirCharmaps) {
  const struct {
    int platform, encoding;
    int32_t charset, other_charset;  // one that the font serves, one that it does not
  } cases[] = {{3, 0, kSymbolCharset, kAnsiCharset},
               {3, 2, kJapaneseCharset, kSimplifiedChineseCharset},
               {3, 3, kSimplifiedChineseCharset, kTraditionalChineseCharset},
               {3, 4, kTraditionalChineseCharset, kKoreanCharset},
               {3, 5, kKoreanCharset, kJapaneseCharset},
               {3, 6, kKoreanCharset, kSymbolCharset},
               {1, 0, -1, kAnsiCharset}};  // an Apple charmap tells nothing
  for (const auto& [platform, encoding, charset, other_charset] : cases) {
    SCOPED_TRACE(testing::Message() << platform << ", " << encoding);
    test_font::Tables tables =
        test_font::Font{.charmaps = {{platform, encoding, {{'A', 1}}}}}.BuildTables();
    // The OS/2 table holds the code page bits; without it the charmaps are all there is to go by.
    tables.erase(FourCC("OS/2"));
    // A new manager and list for each case keep the fonts of earlier cases from answering.
    CKV_FontManager manager;
    FontFileList files;
    files.Add(test_font::Assemble(tables));
    manager.mapper()->SetFontEnumerator(&files);
    // Another name, so only the charset can make it the choice.
    EXPECT_EQ(manager.mapper()->MatchFontFiles(400, false, charset, 0, "X") != nullptr,
              charset >= 0);
    EXPECT_FALSE(manager.mapper()->MatchFontFiles(400, false, other_charset, 0, "X"));
  }

  // A Type 1 font has Adobe charmaps, which stand for every charset without a bit of its own.
  const auto program = BuiltinProgram(kSansMultipleMasterFont);
  files_.Add({program.begin(), program.end()});
  manager_.mapper()->SetFontEnumerator(&files_);
  EXPECT_TRUE(manager_.mapper()->MatchFontFiles(400, false, kAnsiCharset, 0, "X"));
  EXPECT_FALSE(manager_.mapper()->MatchFontFiles(400, false, kSymbolCharset, 0, "X"));
}

// The families that are tried after the requested one, given the installed ones.
class FaceReplacement : public FontMapper {
 protected:
  // Asks the system source directly, without the manager's own substitution, and returns the
  // family chosen, or "none" for a null handle. The fonts are listed first because the choice
  // depends on the installed families. The wrapper gives the handle back through DeleteFont, which
  // the fake checks on Release.
  std::string Map(const char* name, int32_t charset, int32_t weight = 400, int32_t pitch = 0) {
    manager_.mapper()->LoadInstalledFonts();
    system_.requests.clear();
    bool exact = false;
    const fonts::SystemFont font(system_.MapFont(weight, false, charset, pitch, name, &exact),
                                 {&system_});
    CKV_ByteString chosen = "none";
    if (font) system_.GetFaceName(font.get(), &chosen);
    return chosen.c_str();
  }

  FakeSystemFonts& system_ = AddSystem();
};

TEST_F(FaceReplacement, GoesByNameWeightAndPitch) {
  for (const char* family :
       {"MS Gothic", "MS PGothic", "MS UI Gothic", "MS Mincho", "MS PMincho", "Gulim", "GulimChe",
        "SimSun", "SimHei", "KaiTi_GB2312", "MingLiU", "PMingLiU"}) {
    system_.InstallFamily(family);
  }
  // The columns are name, charset, weight, pitch and expected family. Charsets 128, 129, 134 and
  // 136 are Japanese, Korean, simplified and traditional Chinese. Weight can outdo the name:
  // "Ryumin-Light" at 700 turns to a Gothic unless the pitch says roman. For simplified Chinese,
  // 550 still gives SimSun and 600 gives SimHei. Charset 161 has no replacement here and gets the
  // system's nearest font.
  const std::tuple<const char*, int32_t, int32_t, int32_t, const char*> cases[] = {
      {"Ryumin-Light", 128, 400, 0, "MS PMincho"},
      {"Ryumin-Light", 128, 700, 0, "MS PGothic"},
      {"Ryumin-Light", 128, 700, pitch_family::kRoman, "MS PMincho"},
      {"KozMinPro", 128, 400, 0, "MS Mincho"},
      {"KozMinProVI", 128, 400, 0, "MS PMincho"},
      {"JUN101-light", 128, 400, 0, "MS Gothic"},
      {"HGSGothicM", 128, 400, 0, "MS PGothic"},
      {"X UI Gothic", 128, 400, 0, "MS UI Gothic"},
      {"X\x83\x53\x83\x56\x83\x62\x83\x4E", 128, 400, 0, "MS Gothic"},
      {"X\x82\x6F\x96\xBE\x92\xA9", 128, 700, 0, "MS PMincho"},
      {"HYGoThic-Medium", 129, 400, 0, "GulimChe"},
      {"HYGoThic-Medium", 129, 700, 0, "Gulim"},
      {"\xBA\xDA", 134, 100, 0, "SimHei"},
      {"X", 134, 550, 0, "SimSun"},
      {"X", 134, 600, 0, "SimHei"},
      {"STKaiTi", 134, 400, 0, "KaiTi_GB2312"},
      {"FangSong", 134, 700, 0, "SimSun"},
      {"X", 136, 400, pitch_family::kFixed, "MingLiU"},
      {"X", 136, 400, 0, "PMingLiU"},
      {"X", 161, 400, 0, "Fallback"},
      {"fall-back ps", 0, 400, 0, "Fallback"},
      {"XMincho", 0, 400, 0, "none"}};
  for (const auto& [name, charset, weight, pitch, chosen] : cases) {
    EXPECT_EQ(Map(name, charset, weight, pitch), chosen) << name << " " << weight;
  }
  // With a Japanese code page, a telling name is replaced under the ANSI charset too, while a
  // plain "X" still finds nothing.
  system_.ansi_code_page = 932;
  EXPECT_EQ(Map("XMincho", kAnsiCharset), "MS Mincho");
  EXPECT_EQ(Map("X", kAnsiCharset), "none");
}

TEST_F(FaceReplacement, EndsInADefaultForTheCharset) {
  system_.InstallFamily("Meiryo UI");
  system_.InstallFamily("Yu Gothic");
  system_.InstallFamily("Any Korean", kKoreanCharset);
  system_.InstallFamily("More Korean", kKoreanCharset);
  // Of two fonts with the right charset, the one listed first is taken.
  EXPECT_EQ(Map("X", kKoreanCharset), "Any Korean");
  EXPECT_EQ(Map("X", kJapaneseCharset, 400, pitch_family::kFixed), "Yu Gothic");
  // Map empties the log, so these are the requests of the last call alone. "MS PMincho" is not
  // installed and the fake answers with "Fallback", so the returned name has to be checked before
  // going on to "Yu Gothic".
  EXPECT_THAT(system_.requests,
              ElementsAre("X 400 128 16", "MS PMincho 400 128 16", "Yu Gothic 400 128 16"));
}

}  // namespace
