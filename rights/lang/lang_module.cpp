#include "rights/lang/lang_module.h"

#include <shlwapi.h>

#include "rights/lang/dialog_font.h"
#include "rights/lang/language_file.h"
#include "rights/lang/lookup.h"
#include "rights/lang/text_tools.h"
#include "rights/win/module.h"
#include "rights/win/text.h"

namespace {

lang::Translation translation;
HMODULE resource_module = nullptr;

CKV_WideString LoadResourceString(uint32_t id) {
  // With no room given, Windows points at the resource itself, which has no terminator.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(resource_module ? resource_module : win::ThisModule(), id,
                                 reinterpret_cast<wchar_t*>(&text), 0);
  return win::Text(text, length);
}

}  // namespace

void LangInitialize(HostKind host, CKV_WideStringView section, bool use_install_folder) {
  translation = {};
  translation.language = LangGetHostLanguage(host);
  const CKV_WideString path = LangFindFile(host, translation.language, section, use_install_folder);
  if (path.IsEmpty()) return;
  if (!lang::IsFullPath(path) || !PathFileExistsW(win::Chars(path))) {
    translation.language = HostLanguage::kBuiltIn;
  }
  translation.tree = LangReadFile(host, path, /*decipher=*/section.GetLength() < 2);
  translation.file_font = LangFindFileFont(translation.tree.get());
}

void LangSetResourceModule(HMODULE module) { resource_module = module; }

CKV_WideString LangLoadString(CKV_ByteStringView group, uint32_t id) {
  const CKV_WideString text =
      LangLookupItem(translation.tree.get(), group, "Strings", lang::DecimalText(id), {}, "text");
  return text.IsEmpty() ? LoadResourceString(id) : text;
}

const lang::Translation& lang::CurrentTranslation() { return translation; }
