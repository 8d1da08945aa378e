/*
 * Checks the process-wide module manager, the page and render data a document gets through it, and
 * the document's own form and version queries. The manager is made and destroyed by free
 * functions, and a document has no page or render data until both modules are initialised. Tests
 * that count heap blocks depend on declaration order: what exists before the AllocationScope is
 * not counted, and what it does count has to be gone before the final check.
 */
#include "pdf/module_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "pdf/colorspace/color_space.h"
#include "pdf/doc_page_data.h"
#include "pdf/doc_render_data.h"
#include "pdf/executable_path.h"
#include "pdf/objects/stream_accessor.h"
#include "pdf/render_cache.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

namespace {

// Turns '/' into the platform's separator, so that one literal serves as the expected path on each
// platform.
std::string Native(std::string path) {
  std::ranges::replace(path, '/', pdf::kPathSeparator);
  return path;
}

TEST(ModuleManager, AnswersNullUntilModulesAreInstalled) {
  TestDocument without_manager;
  EXPECT_EQ(without_manager->GetPageData(), nullptr);

  PDF_CreateModuleManager();
  CPDF_ModuleManager* manager = PDF_GetModuleManager();
  {
    // The inner block destroys the document before the manager whose modules made its data.
    TestDocument pdf;
    EXPECT_EQ(manager->GetFlateModule(), nullptr);
    EXPECT_EQ(pdf->GetPageData(), nullptr);
    EXPECT_EQ(pdf->GetRenderData(), nullptr);
    EXPECT_EQ(PDF_GetFontFileStreamAcc(pdf.get(), pdf.AddStream("<< >>", "x")), nullptr);

    using enum PDF_ColorSpaceFamily;
    // The page module can be asked before InitPageModule, but it has no stock spaces yet.
    EXPECT_EQ(manager->page_module()->GetStockColorSpace(kDeviceGray), nullptr);

    manager->InitPageModule();
    manager->InitRenderModule();
    for (const PDF_ColorSpaceFamily family : {kDeviceGray, kDeviceRgb, kDeviceCmyk, kPattern}) {
      const CPDF_ColorSpace* stock = manager->page_module()->GetStockColorSpace(family);
      // kIndexed is not in the list, so a missing stock space fails the comparison instead of
      // being dereferenced.
      EXPECT_EQ(stock ? stock->family() : kIndexed, family);
    }
    EXPECT_EQ(manager->page_module()->GetStockColorSpace(kCalGray), nullptr);
    EXPECT_EQ(pdf->GetPageData()->document(), pdf.get());
    EXPECT_NE(pdf->GetRenderData()->font_cache(), nullptr);
    EXPECT_EQ(manager->render_module()->GetRenderGlobals()->font_cache(), nullptr);
  }
  PDF_DestroyModuleManager();
  // A second destroy finds no manager and has to do nothing.
  PDF_DestroyModuleManager();
  EXPECT_EQ(PDF_GetModuleManager(), nullptr);
}

TEST(ModuleManager, SurvivesEveryAllocationFailure) {
  ForEachAllocationFailure([](const AllocationScope& scope) {
    PDF_CreateModuleManager();
    // With allocations failing, the manager and both kinds of data may be null, so each is tested
    // before use. The document lives inside this block so that it goes before the manager, and the
    // blocks are counted after both are gone.
    if (CPDF_ModuleManager* manager = PDF_GetModuleManager()) {
      manager->InitPageModule();
      manager->InitRenderModule();
      CPDF_Document document;
      if (CPDF_DocPageData* page_data = document.GetPageData()) page_data->Clear(/*force=*/false);
      if (CPDF_DocRenderData* render_data = document.GetRenderData())
        render_data->Clear(/*force=*/false);
    }
    PDF_DestroyModuleManager();
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

TEST(ModuleManager, PassesNoticesToTheHost) {
  CPDF_ModuleManager manager;
  // With no callback set, a missing module is reported as not handled and an error is dropped.
  EXPECT_FALSE(manager.NotifyModuleMissing("CJK"));
  manager.ReportError(1, "unheard");

  // The callbacks capture nothing, so what they hear goes into a static. The first assigns "CJK",
  // the second appends " error " and the code 2, which gives "CJK error 2".
  static std::string heard;
  manager.SetModuleMissingCallback([](const char* name) { return (heard = name) == "CJK"; });
  manager.SetErrorCallback(
      [](int32_t code, const char* text) { heard += text + std::to_string(code); });
  EXPECT_TRUE(manager.NotifyModuleMissing("CJK"));
  manager.ReportError(2, " error ");
  EXPECT_EQ(heard, "CJK error 2");
}

TEST(ModuleManager, FindsDataFilesByModuleThenDefaultThenExecutable) {
  CPDF_ModuleManager manager;
  const auto path = [&](const char* module, const char* file) {
    return std::string(manager.GetModulePath(module, file).c_str());
  };
  // No folder is set yet, so the path leads to the folder of the running test, found by its own
  // file name with or without an extension.
  EXPECT_TRUE(std::filesystem::exists(path("CJK", "pdf_tests")) ||
              std::filesystem::exists(path("CJK", "pdf_tests.exe")));

  manager.SetDefaultModuleFolder(Native("shared/").c_str());
  // This folder has no trailing separator and the default one has; both paths must come out with
  // exactly one.
  manager.SetModuleFolder("CJK", "own");
  EXPECT_EQ(path("CJK", "a.bin"), Native("own/a.bin"));
  EXPECT_EQ(path("other", "a.bin"), Native("shared/a.bin"));
}

TEST(Document, TellsFormsWithAndWithoutLoadingThem) {
  // Object 1 is a stream and object 2 only a dictionary with the same /Subtype, so only the first
  // is a form.
  TestDocument pdf(StreamObject(1, "/Subtype /Form", "") + "2 0 obj << /Subtype /Form >> endobj");
  for (const bool loaded : {false, true}) {
    for (const uint32_t number : {1, 2}) {
      if (loaded) pdf.Object(number);
      // Starts as the wrong answer, so a call that leaves it untouched fails the test.
      bool is_form = number != 1;
      EXPECT_TRUE(pdf->IsFormStream(number, &is_form));
      EXPECT_EQ(is_form, number == 1);
    }
  }
  bool is_form = true;
  EXPECT_FALSE(pdf->IsFormStream(3, &is_form));
  // An empty document does answer, with false, where the parsed one could not tell for an object
  // it lacks.
  EXPECT_TRUE(CPDF_Document().IsFormStream(3, &is_form));
  EXPECT_FALSE(is_form);
}

TEST(Document, VersionIsTheParsersAndOnlyRises) {
  TestDocument pdf("%PDF-1.4\n");
  // The parser's version wins over this one: 12 leaves 14 in place, 15 raises it, and 20 counts
  // only for the document without a parser.
  pdf->SetOwnFileVersion(20);
  EXPECT_EQ(pdf->parser()->RaiseFileVersion(12), 14);
  EXPECT_EQ(pdf->parser()->RaiseFileVersion(15), 15);
  EXPECT_EQ(pdf->GetFileVersion(), 15);

  CPDF_Document bare;
  bare.SetOwnFileVersion(20);
  EXPECT_EQ(bare.GetFileVersion(), 20);
}

TEST(PageData, SharesFontFilesAndLocksAndFreesThemWithTheDocument) {
  const ScopedPdfModules modules;
  const AllocationScope scope;
  {
    // The lengths given are impossible for this font, whose hex digits 4142 decode to the two
    // bytes "AB"; they must not spoil the decoding.
    TestDocument pdf(StreamObject(1, "/Filter /AHx /Length1 -1 /Length2 2147483647", "4142>") +
                     StreamObject(2, "/Filter /LZW", "\xFF\xFF"));
    CPDF_DocPageData* page_data = pdf->GetPageData();
    const CPDF_StreamAccessor* font = page_data->GetFontFileStreamAcc(pdf.Stream(1));
    // The font file is still in use, so clearing keeps it and the next request returns the same
    // accessor.
    PDF_GetPageModule()->ClearDocPageData(pdf.get());
    EXPECT_EQ(PDF_GetFontFileStreamAcc(pdf.get(), pdf.Stream(1)), font);
    EXPECT_EQ(CKV_ByteStringView(font->span()), "AB");
    EXPECT_EQ(page_data->GetFontFileStreamAcc(pdf.Stream(2))->GetSize(), 2u);

    page_data->ReleaseFontFileStreamAcc(pdf.Stream(2));
    // Counted after the release, so the drop that follows comes from the clearing.
    const size_t blocks = scope.live_blocks();
    PDF_GetPageModule()->ClearDocPageData(pdf.get());
    EXPECT_LT(scope.live_blocks(), blocks);

    KV_Mutex* lock = page_data->GetObjectLock(pdf.Object(1));
    EXPECT_NE(page_data->GetObjectLock(pdf.Object(2)), lock);
    EXPECT_EQ(page_data->GetObjectLock(pdf.Object(1)), lock);
  }
  // The first font file was not released, and still goes with its document.
  EXPECT_EQ(scope.live_blocks(), 0u);
}

TEST(RenderData, DestroysWhatItOwnsAndNotWhatItBorrows) {
  const ScopedPdfModules modules;
  CPDF_RenderModuleDef* module = PDF_GetRenderModule();
  const auto make = [] { return std::make_unique<CPDF_RenderObject>(); };
  // Lives on the stack, so a cache that tried to delete it would corrupt the heap.
  CPDF_RenderObject borrowed;
  const AllocationScope scope;
  for (const bool borrow : {false, true}) {
    CPDF_RenderCache* cache = module->CreateRenderCache(&borrowed);
    // Both objects go in under the same key, and both must be freed with the cache.
    EXPECT_TRUE(cache->Add(module, make()) && cache->Add(module, make()));
    cache->SetCurrent(make());
    // Borrowing displaces the owned current object, which has to be freed although the borrowed
    // one is not.
    if (borrow) cache->BorrowCurrent(&borrowed);
    module->DestroyRenderCache(cache);
  }
  {
    CPDF_Document document;
    CPDF_DocRenderData* render_data = document.GetRenderData();
    const CPDF_RenderObject* used = render_data->render_objects().Get(module, make);
    // The object that Get made is still in use, so this clearing must leave it in place.
    module->ClearDocRenderData(render_data);
    EXPECT_EQ(render_data->render_objects().Find(module)->object, used);
  }
  EXPECT_EQ(scope.live_blocks(), 0u);
}

}  // namespace
