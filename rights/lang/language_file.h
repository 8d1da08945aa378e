// Finds and reads the host's language files.
#pragma once

#include "core/strings/wide_string.h"
#include "core/xml/xml_element.h"
#include "rights/lang/host_registry.h"

// The path at which the language's file should be, below the host's install folder or below that
// of the running program. Empty for a language without a file, and relative when the install
// folder is unknown.
CKV_WideString LangFindFile(HostKind host, HostLanguage language, CKV_WideStringView section,
                            bool use_install_folder);

// Null for a relative path, which is never opened, and for a file that is missing, empty or not
// XML, or that declares another language than its name does. A file with "mts_" in its name is
// never deciphered.
CXML_ElementPtr LangReadFile(HostKind host, const CKV_WideString& path, bool decipher);
