// Lets the library speak the host's language. The module belongs to the user-interface thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "core/strings/wide_string.h"
#include "core/xml/xml_element.h"
#include "rights/lang/host_registry.h"

// Works out the host's language and loads its file; it may run again. A section name of fewer than
// two characters means the host's main file, which is enciphered.
void LangInitialize(HostKind host, CKV_WideStringView section, bool use_install_folder);

// The module whose string table backs LangLoadString; by default the one that holds this code.
void LangSetResourceModule(HMODULE module);

// From the language file, or else from the string table, or else empty.
CKV_WideString LangLoadString(CKV_ByteStringView group, uint32_t id);

namespace lang {

// What LangInitialize found.
struct Translation {
  HostLanguage language = HostLanguage::kBuiltIn;
  // Null without a usable file.
  CXML_ElementPtr tree;
  // The font that the file prefers, when it is installed.
  std::optional<LOGFONTW> file_font;
};

const Translation& CurrentTranslation();

}  // namespace lang
