/*
 * Builds small CJK data packages in memory, installs them in a folder and looks up codes and CIDs
 * through a CMap manager. The cases cover entry lookup, the limits of dense and run maps, damaged
 * fields, base chains and Unicode tables. The last two tests cover the callback that asks the host
 * for a missing package, and the refilling of tables that were handed out before the package came.
 */
#include <gtest/gtest.h>

#include "pdf/font/font_globals.h"
#include "pdf/module_manager.h"
#include "tests/support/pdf/cjk_packages.h"
#include "tests/support/pdf/scoped_modules.h"

namespace {

using namespace cjk_package;
using enum PDF_CharacterCollection;

class CJKPackage : public testing::Test {
 protected:
  // The CID of a code in the CMap "H", or -1 when that does not load.
  int CID(const Bytes& package, uint32_t code) {
    folder_.Install(package);
    // A new manager for each call, so that no table cached from an earlier package can answer.
    CPDF_CMapManager manager;
    const CPDF_CMapTable* cmap = manager.FindCMapByName("H", false);
    // A CMap that fails to load still gives a table, which would map codes in its own way;
    // predefined() tells the two apart. CIDs have 16 bits, so -1 cannot be one.
    return cmap->predefined() ? cmap->CIDOfCharCode(code) : -1;
  }
  int CIDInBlob(const Bytes& blob, uint32_t code) { return CID(Package({{"H", blob}}), code); }

  ScopedPdfModules modules_;
  Folder folder_;
};

TEST_F(CJKPackage, FindsTheFirstEntryOfANameInAnyCase) {
  // This name begins with "H" but is 64 letters long, so it must not match. The next entry, "h",
  // does, and wins over the exact "H" after it.
  const Entry unterminated = {std::string(64, 'H'), DenseBlob(1, {5})};
  for (const bool compressed : {false, true}) {
    EXPECT_EQ(
        CID(Package({unterminated, {"h", DenseBlob(1, {6}), compressed}, {"H", DenseBlob(1, {7})}}),
            1),
        6);
  }
}

TEST_F(CJKPackage, MapsReachTheLastCodeButNoFurther) {
  EXPECT_EQ(CIDInBlob(DenseBlob(0xFFFE, {8, 9}), 0xFFFF), 9);
  // The second value would belong to code 0x10000. The result is 0 and not -1: H loads, but even
  // 0xFFFF, which alone would fit, gets no CID.
  EXPECT_EQ(CIDInBlob(DenseBlob(0xFFFF, {8, 9}), 0xFFFF), 0);
  // In 32 bits the code after 0xFFFFFFFF wraps to 0, which must not receive the 9.
  EXPECT_EQ(CIDInBlob(DenseBlob(0xFFFFFFFF, {8, 9}), 0), 0);
  // A run is first code, count, first CID: 0xFFF0 + 15 is 0xFFFF, with CID 1 + 15 = 16. A count of
  // 17 would pass the last code, and the whole run is dropped.
  EXPECT_EQ(CIDInBlob(RunBlob({0xFFF0, 16, 1}), 0xFFFF), 16);
  EXPECT_EQ(CIDInBlob(RunBlob({0xFFF0, 17, 1}), 0xFFF0), 0);
}

TEST_F(CJKPackage, DamageCountsAsAMissingEntry) {
  const Bytes blob = RunBlob({1, 1, 5}, "V"), package = Package({{"H", blob}});
  // Proves that the undamaged package loads, even though its base "V" is not in it, so each -1
  // below comes from the damage.
  ASSERT_EQ(CID(package, 1), 5);
  // The counts of 0x80000001 aim at 32-bit overflow: times the 2 bytes of a dense CID or the 6 of
  // a run they wrap to 2 and 6, the true size of the single item. In "endless runs" the first run
  // stays within 16 bits, ending at 0xFFFD; it is the hundred of them that is refused.
  const std::pair<const char*, Bytes> kCases[] = {
      {"magic", With(package, 0, 0)},
      {"small record", With(package, 12, 72)},
      {"large record", With(package, 12, 129)},
      {"directory offset", With(package, 16, 0xFFFFFFF0)},
      {"entry offset", With(package, 84, 0xFFFFFFF0)},
      {"entry size", With(package, 88, 0xFFFFFFF0)},
      {"not deflated", With(package, 92, 1)},
      {"blob header", Package({{"H", Bytes(27)}})},
      {"count", Package({{"H", With(blob, 16, 0x80000001)}})},
      {"dense count", Package({{"H", With(DenseBlob(1, {5}), 16, 0x80000001)}})},
      {"endless runs", Package({{"H", RunBlob(std::vector<uint16_t>(300, 0x7FFF))}})},
      {"data offset", Package({{"H", With(blob, 20, 0xFFFFFFFE)}})},
      {"base name", Package({{"H", With(blob, 34, 2)}})},
  };
  for (const auto& [damage, file] : kCases) EXPECT_EQ(CID(file, 1), -1) << damage;
}

TEST_F(CJKPackage, AChainOfBasesEndsWhereItWouldLoop) {
  const Bytes package = Package({{"H", RunBlob({1, 1, 5}, "V")}, {"V", RunBlob({1, 2, 8}, "H")}});
  // Code 1 is in both maps and H's own 5 wins over V's 8. Code 2 falls through to V, 8 + 1 = 9.
  // Code 3 is in neither, and the search must stop although V names H as its base again.
  EXPECT_EQ(CID(package, 1), 5);
  EXPECT_EQ(CID(package, 2), 9);
  EXPECT_EQ(CID(package, 3), 0);
}

TEST_F(CJKPackage, UnicodeTablesAreCheckedAgainstTheirSize) {
  const Bytes blob = UnicodeBlob(2, {0x41, 0x2000B});
  const auto unicodes = [this](const Bytes& entry) {
    folder_.Install(Package({{"CIDInfo_GB1", entry}}));
    CPDF_CMapManager manager;
    const CPDF_CIDUnicodeTable& table = *manager.GetCIDUnicodeTable(kGB1, false);
    std::vector<uint32_t> values;
    // A refused table has no data and leaves the vector empty, unlike a loaded one, which gives 0
    // for CIDs outside its range, here 1 and 4.
    for (uint16_t cid = 1; cid <= 4 && table.HasData(); ++cid)
      values.push_back(table.UnicodeOfCID(cid));
    return values;
  };
  EXPECT_EQ(unicodes(blob), (std::vector<uint32_t>{0, 0x41, 0x2000B, 0}));
  for (const auto& [offset, value] :
       {std::pair{0, 0}, {8, 4}, {12, 4}, {20, 29}, {24, 5}, {24, -1}})
    EXPECT_TRUE(unicodes(With(blob, offset, value)).empty()) << offset;
  EXPECT_EQ(CPDF_CMapManager().GetCIDUnicodeTable(kUCS, false)->UnicodeOfCID(7), 7u);
}

TEST_F(CJKPackage, TheHostIsAskedOnceAndTablesFillWhenThePackageArrives) {
  static int questions;
  questions = 0;
  // The callback has no captures, so it counts in a static, which is set to 0 above for repeated
  // runs. The comparison is false for any count from 1 up: the host declines.
  PDF_GetModuleManager()->SetModuleMissingCallback([](const char*) { return ++questions < 0; });
  CPDF_CMapManager& manager = PDF_GetFontGlobals()->cmap_manager();
  const CPDF_CMapTable& cmap = *manager.FindCMapByName("/H", false);
  EXPECT_EQ(questions, 0);
  const CPDF_CIDUnicodeTable& table = *manager.GetCIDUnicodeTable(kJapan1, true);
  // The table request above has used up the one question, so this failing lookup must not ask
  // again.
  manager.FindCMapByName("V", true);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(table.UnicodeOfCID(cmap.CIDOfCharCode(1)), 0u);

  folder_.Install(Package({{"H", DenseBlob(1, {2})}, {"CIDInfo_Japan1", UnicodeBlob(2, {0x41})}}));
  PDF_GetPageModule()->NotifyCJKAvailable();
  // cmap and table are the references taken before the package came, so the reload has to fill
  // them in place: code 1 gives CID 2, and CID 2 gives 0x41.
  EXPECT_EQ(table.UnicodeOfCID(cmap.CIDOfCharCode(1)), 0x41u);
  PDF_GetModuleManager()->InitPageModule();  // closes the file, so that its folder can go
}

TEST_F(CJKPackage, TheHostCanSupplyThePackageWhenAsked) {
  static const Folder* folder;
  folder = &folder_;
  // Returning true makes the lookup that is under way try again, and it finds what was installed
  // here.
  PDF_GetModuleManager()->SetModuleMissingCallback([](const char*) {
    folder->Install(Package({{"H", DenseBlob(1, {2})}}));
    return true;
  });
  EXPECT_EQ(CPDF_CMapManager().FindCMapByName("H", true)->CIDOfCharCode(1), 2);
}

}  // namespace
