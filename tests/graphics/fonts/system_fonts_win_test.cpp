/*
 * Tests the Windows side of font lookup: GDI as the source of installed fonts, and a DirectWrite
 * loader that serves a font from memory. The GDI fixture writes its own fonts to temporary files
 * and registers them before a font manager starts to search, so known names are there on any
 * machine. The DirectWrite tests work with raw COM references, where the counts returned by the
 * last Release calls show that nobody still holds the objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "graphics/fonts/charsets.h"
#include "graphics/fonts/direct_write_win.h"
#include "graphics/fonts/font_info_win.h"
#include "graphics/fonts/font_manager.h"
#include "tests/graphics/fonts/font_testing.h"

namespace {

// Installs a font file for this process only.
class PrivateFontFile {
 public:
  // The process id in the name keeps test processes that run side by side off each other's files.
  PrivateFontFile(const std::string& name, const Bytes& data)
      : path_(std::filesystem::temp_directory_path() /
              (std::to_string(GetCurrentProcessId()) + name)) {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before GDI opens it.
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::ssize(data));
    EXPECT_GT(AddFontResourceExW(path_.c_str(), FR_PRIVATE, nullptr), 0);
  }
  ~PrivateFontFile() {
    // Must come before the deletion, as GDI has the file in use, and with the same flag that added
    // it.
    RemoveFontResourceExW(path_.c_str(), FR_PRIVATE, nullptr);
    DeleteFileW(path_.c_str());
  }

 private:
  std::filesystem::path path_;
};

class GdiFonts : public FontTest {
 protected:
  // The fixture never deletes source_ itself; from here on it is the manager's.
  GdiFonts() { manager_.SetSystemFontInfo(source_); }

  std::string Find(const char* name, int32_t code_page = 0) {
    // Clears what an earlier search left, so the checks see the results of this one.
    subst_ = {};
    // Weight, slant and flags are all 0, so any style in the result comes from the name.
    return PostScriptName(manager_.FindSubstFont(name, true, 0, 0, 0, code_page, &subst_));
  }

  // The files are declared before the manager: they are registered before it looks for fonts and
  // removed after it is gone.
  const PrivateFontFile single_{
      "single.ttf", test_font::Font{.family = "Vane Single", .postscript_name = "Solo"}.Build()};
  const PrivateFontFile pair_{
      "pair.ttc",
      test_font::AssembleCollection({{.family = "Vane First", .postscript_name = "First"},
                                     {.family = "Vane Second", .postscript_name = "Second"}})};
  CWin32FontInfo* const source_ = new CWin32FontInfo;
  CKV_FontManager manager_;
  CKV_SubstFont subst_;
};

TEST_F(GdiFonts, InstalledFontsAreFoundAndLoaded) {
  // The name lacks the space of the real family and carries a style. The family is still an exact
  // match, and Bold becomes weight 700.
  EXPECT_EQ(Find("VaneSingle,Bold"), "Solo");
  EXPECT_EQ(subst_.family, "Vane Single");
  EXPECT_EQ(subst_.flags, CKV_SubstFont::kExactMatch);
  EXPECT_EQ(subst_.weight, 700);
  // The PostScript name serves as well, and the leading @, which GDI uses for vertical faces, is
  // ignored.
  EXPECT_EQ(Find("@Solo"), "Solo");
  // Only the first member: Wine gives the size of the whole collection for each, which hides where
  // the others begin.
  EXPECT_EQ(Find("VaneFirst"), "First");
}

TEST_F(GdiFonts, GdisOwnSubstituteServesOnlyForAForeignCharset) {
  // The manager falls back on the built-in font here and does not take whatever GDI offers for an
  // unknown family.
  EXPECT_EQ(Find("NoSuchFamily"), "QuarnSansMM");
  bool exact = false;
  // 161 is the Greek charset. GDI's choice is accepted for it but not reported as exact. The
  // wrapper gives the handle back through source_.
  EXPECT_TRUE(
      fonts::SystemFont(source_->MapFont(400, false, 161, 0, "NoSuchFamily", &exact), {source_}));
  EXPECT_FALSE(exact);
}

TEST_F(GdiFonts, AFailedQueryLeavesItsOutputAlone) {
  // A value that is no answer, so a write by the failing call would be seen.
  int32_t charset = 99;
  EXPECT_FALSE(source_->GetFontCharset(nullptr, &charset));
  EXPECT_EQ(charset, 99);

  bool exact = false;
  const fonts::SystemFont font(source_->MapFont(400, false, 0, 0, "Vane Single", &exact),
                               {source_});
  EXPECT_TRUE(source_->GetFontCharset(font.get(), &charset));
  EXPECT_EQ(charset, kAnsiCharset);
  // A table that the font lacks counts as empty. GDI itself reports GDI_ERROR, all bits set, which
  // a caller could take for a size.
  EXPECT_EQ(source_->GetFontData(font.get(), FourCC("none"), {}), 0u);

  LOGFONTA description = {};
  strcpy(description.lfFaceName, "Vane Single");
  EXPECT_TRUE(source_->IsSupportedFontFormat(description));
}

// Notes what GDI reported, and how much of it came before the end.
class EnumerationLog : public IKV_FontEnumObserver {
 public:
  void OnFamily(const void* metrics, uint32_t) override {
    heights.push_back(static_cast<const TEXTMETRICA*>(metrics)->tmHeight);
  }
  // Records how many families had come by then, so a second end or a family after it can be told
  // apart.
  void OnEnd() override { families_at_end.push_back(heights.size()); }

  std::vector<LONG> heights;
  std::vector<size_t> families_at_end;
};

TEST_F(GdiFonts, AnObserverSeesEveryFamilyAndTheEnd) {
  EnumerationLog log;
  CKV_FontMapper* mapper = manager_.mapper();
  mapper->SetEnumObserver(&log);
  mapper->LoadInstalledFonts();
  // The second call must not enumerate again: the log below has one end, and its count covers
  // every family reported.
  mapper->LoadInstalledFonts();
  EXPECT_THAT(log.families_at_end, testing::ElementsAre(log.heights.size()));
  // Each installed font was reported first; among them are this test's three.
  EXPECT_GE(log.heights.size(), mapper->installed_fonts().size());
  EXPECT_GE(mapper->installed_fonts().size(), 3u);
  EXPECT_TRUE(std::ranges::all_of(log.heights, [](LONG height) { return height > 0; }));
  // The mapper outlives the log, which is local to this test.
  mapper->SetEnumObserver(nullptr);
}

TEST_F(GdiFonts, TheGraphicsModuleUsesThem) {
  CKV_FontMapper* mapper = KV_GetGraphicsModule()->font_manager()->mapper();
  mapper->LoadInstalledFonts();
  // The fixture's private fonts count as installed, so the list cannot be empty even on a bare
  // machine.
  EXPECT_FALSE(mapper->installed_fonts().empty());
}

TEST(DirectWrite, StreamsServeFragmentsOfTheKey) {
  IDWriteFontFileLoader* loader = nullptr;
  // The loader is a single shared instance. QueryInterface takes a reference, which the last line
  // gives back.
  ASSERT_EQ(CDwFontFileLoader::GetInstance()->QueryInterface(IID_PPV_ARGS(&loader)), S_OK);
  IDWriteFontFileStream* stream = nullptr;
  EXPECT_EQ(loader->QueryInterface(IID_PPV_ARGS(&stream)), E_NOINTERFACE);
  EXPECT_EQ(loader->CreateStreamFromKey(nullptr, 1, &stream), E_FAIL);
  // The key is the font data itself, and fragments are addresses inside it, so it has to outlive
  // the stream.
  const uint8_t data[100] = {};
  ASSERT_EQ(loader->CreateStreamFromKey(data, sizeof data, &stream), S_OK);

  // An empty read at the very end is fine, one byte further is not. In the last row 2 + UINT64_MAX
  // wraps round to 1, so a check of the plain sum would let it through.
  const std::tuple<UINT64, UINT64, const void*> cases[] = {{90, 10, data + 90},
                                                           {100, 0, data + 100},
                                                           {90, 11, nullptr},
                                                           {101, 0, nullptr},
                                                           {2, UINT64_MAX, nullptr}};
  for (const auto& [offset, size, expected] : cases) {
    // Starts out non-null, so the null expected after a failure must have been stored by the call.
    const void* start = data;
    void* context;
    EXPECT_EQ(stream->ReadFileFragment(&start, offset, size, &context), expected ? S_OK : E_FAIL);
    EXPECT_EQ(start, expected);
  }
  EXPECT_EQ(stream->Release(), 0u);
  EXPECT_EQ(loader->Release(), 0u);
}

TEST(DirectWrite, ReadsAFontThroughTheLoaderAndLetsGoOfIt) {
  // The function is looked up at run time, and the cast goes by way of void* because the two
  // function pointer types are unrelated.
  const auto create_factory = reinterpret_cast<decltype(&DWriteCreateFactory)>(
      reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"dwrite.dll"), "DWriteCreateFactory")));
  ASSERT_TRUE(create_factory);
  KV_DirectWriteContext context;
  ASSERT_EQ(create_factory(DWRITE_FACTORY_TYPE_ISOLATED, __uuidof(IDWriteFactory),
                           reinterpret_cast<IUnknown**>(&context.factory)),
            S_OK);
  CDwFontFileLoader* loader = CDwFontFileLoader::GetInstance();
  // The test's own reference, so that its Release at the end can report what the others still
  // hold.
  loader->AddRef();
  context.registration = std::make_unique<KV_DirectWriteRegistration>();
  context.registration->status = context.factory->RegisterFontFileLoader(loader);
  context.registration->factory = context.factory;
  // The registration keeps a second pointer to the factory, which needs a reference of its own.
  context.factory->AddRef();

  const Bytes data = test_font::AssembleCollection({{}, {}, {}});
  IDWriteFontFile* file = nullptr;
  ASSERT_EQ(context.factory->CreateCustomFontFileReference(data.data(), data.size(), loader, &file),
            S_OK);
  BOOL supported = FALSE;
  DWRITE_FONT_FILE_TYPE type;
  DWRITE_FONT_FACE_TYPE face_type;
  UINT32 face_count = 0;
  // Makes DirectWrite fetch the bytes through the loader; three faces prove that it read the
  // collection's header.
  EXPECT_EQ(file->Analyze(&supported, &type, &face_type, &face_count), S_OK);
  EXPECT_EQ(face_count, 3u);
  // Released before the context goes, so the file does not keep the loader alive.
  file->Release();

  KV_DestroyDirectWriteContext(&context);
  EXPECT_FALSE(context.factory || context.registration);
  // Zero means that destroying the context also ended the registration and its hold on the loader.
  EXPECT_EQ(loader->Release(), 0u);
}

}  // namespace
