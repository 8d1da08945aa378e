// The real CJK data package against its sources and against the C library's converters.
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <string>

#include "pdf/cmap/cmap_manager.h"
#include "pdf/cmap/predefined_cmaps.h"
#include "pdf/font/unicode_map_parser.h"
#include "pdf/font/utf16.h"
#include "tests/support/core/temp_folder.h"
#include "tests/support/pdf/scoped_modules.h"

namespace {

std::vector<uint8_t> AdobeFile(const std::string& ordering, const std::string& name) {
  return ReadFileBytes(std::filesystem::path(ADOBE_CMAPS) / ("Adobe-" + ordering) / name);
}

// 0 unless the bytes are one character.
char32_t Convert(iconv_t converter, PDF_CharCodeBytes bytes, size_t length) {
  char32_t character = 0;
  char *in = reinterpret_cast<char*>(bytes.data()), *out = reinterpret_cast<char*>(&character);
  // Room for one UTF-32 unit: a second character does not fit, which makes iconv return -1 and the
  // result 0. iconv also counts inexact conversions, so 0 is the one return value that means an
  // exact match.
  size_t room = sizeof character;
  return iconv(converter, &in, &length, &out, &room) == 0 ? character : 0;
}

TEST(AdobeData, ThePackageHasWhatTheCMapFilesSay) {
  // Declared before the manager and so destroyed after it.
  const ScopedPdfModules modules;
  CPDF_CMapManager manager;
  for (const auto& [name, ordering, supplement] : PDF_PredefinedCMapTable) {
    if (!pdf::FindCMapFamily(name)) continue;
    const std::vector<uint8_t> file = AdobeFile(ordering, name);
    const std::string text(file.begin(), file.end());
    CPDF_CMapTable parsed;
    parsed.ParseText(file);
    const CPDF_CMapTable& packed = *manager.FindCMapByName(name, false);
    ASSERT_EQ(parsed.collection(), packed.collection()) << name;
    ASSERT_EQ(parsed.vertical(), packed.vertical()) << name;

    // A file with usecmap lists just its differences from a base, and ParseText is given this one
    // file alone. A CID of 0 in the parsed map may then be a code of the base, so it is excused
    // below; a nonzero CID has to match in any case.
    const bool has_base = text.find(" usecmap") != text.npos;
    // Codes above 0xFFFF, which some of these CMaps have, are not compared.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
      const uint16_t cid = parsed.CIDOfCharCode(code);
      if (cid != packed.CIDOfCharCode(code) && (cid != 0 || !has_base))
        FAIL() << name << " " << code;
    }
  }
}

// Where the two differ, it must be Adobe's table that says so.
TEST(AdobeData, CodesHaveTheTextThatIconvGives) {
  const struct {
    const char *cmap, *ordering, *charset;
    // A floor for the matches. Without it the test would pass with nothing compared, since codes
    // that have no CID or that iconv rejects are skipped.
    int least_agreements;
  } kCases[] = {
      {"90ms-RKSJ-H", "Japan1", "CP932", 7700},
      {"GBK-EUC-H", "GB1", "GBK", 21800},
      {"ETen-B5-H", "CNS1", "BIG5", 13500},
      {"KSCms-UHC-H", "Korea1", "CP949", 16800},
  };
  const ScopedPdfModules modules;
  CPDF_CMapManager manager;
  for (const auto& [name, ordering, charset, least_agreements] : kCases) {
    const CPDF_CMapTable& cmap = *manager.FindCMapByName(name, false);
    const CPDF_CIDUnicodeTable& table = *manager.GetCIDUnicodeTable(cmap.collection(), false);
    // Without its header, whose name would refer the map to the very table that is being tested.
    const std::vector<uint8_t> file =
        AdobeFile(ordering, std::string("Adobe-") + ordering + "-UCS2");
    const std::string_view text = CKV_ByteStringView(std::span(file)).AsStd();
    const auto adobe =
        pdf::ParseUnicodeMap(std::span(file).subspan(text.find("endcodespacerange")), true);

    // The byte order is named because plain UTF-32 may put a byte order mark first, which would
    // fill the four bytes of room in Convert.
    const iconv_t converter = iconv_open("UTF-32LE", charset);
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << charset;
    int agreements = 0;
    // Starts at the space, which leaves out the control codes.
    for (uint32_t code = ' '; code <= 0xFFFF; ++code) {
      const uint16_t cid = cmap.CIDOfCharCode(code);
      PDF_CharCodeBytes bytes;
      // The CMap decides how many bytes the code has, so iconv sees the code as it would stand in
      // a string.
      const size_t length = cmap.WriteCharCode(bytes, code);
      const char32_t expected = cid != 0 ? Convert(converter, bytes, length) : 0;
      if (expected == 0) continue;
      const uint32_t unicode = table.UnicodeOfCID(cid);
      agreements += unicode == expected;
      // Fails just when the table differs from iconv while Adobe's file agrees with iconv. If
      // Adobe's first code point is not iconv's either, the difference is accepted, but it does
      // not count as an agreement.
      EXPECT_TRUE(unicode == expected || pdf::FirstCodePoint(adobe.Lookup(cid)) != expected)
          << name << " " << code;
    }
    iconv_close(converter);
    EXPECT_GE(agreements, least_agreements) << name;
  }
}

}  // namespace
