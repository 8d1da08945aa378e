// The input is a CJK data package or, when it does not begin like one, each entry of a sound one.
#include "pdf/cmap/cmap_manager.h"
#include "tests/support/pdf/cjk_packages.h"
#include "tests/support/pdf/scoped_modules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScopedPdfModules modules;
  static const cjk_package::Folder folder;
  const cjk_package::Bytes input(data, data + size);
  folder.Install(
      CKV_ByteStringView(std::span(input)).GetID() == FourCC("KVFC")
          ? input
          : cjk_package::Package({{"H", input}, {"V", input}, {"CIDInfo_Japan1", input}}));

  CPDF_CMapManager manager;
  const CPDF_CMapTable* cmap = manager.FindCMapByName("V", false);
  const auto* table = manager.GetCIDUnicodeTable(PDF_CharacterCollection::kJapan1, false);
  for (const uint32_t code : {0, 1, 2, 0x41, 0xFFFF, 0x10000}) {
    table->UnicodeOfCID(cmap->CIDOfCharCode(code));
    table->UnicodeOfCID(static_cast<uint16_t>(code));
  }
  return 0;
}
