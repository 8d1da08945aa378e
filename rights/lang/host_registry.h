// What the host's registry keys say about its language and its install folder. Failures are
// silent: what cannot be read is the empty text.
#pragma once

#include <windows.h>

#include "core/strings/wide_string.h"
#include "rights/lang/languages.h"

enum class HostKind {
  kEditor = 0,
  kReader = 1,
  // Has the editor's keys, but follows Windows rather than the language of the installation.
  kEditorCompanion = 2,
  kOfficeAddIn = 3,
  kNone = 4,
};

// The user's choice, or else the language of the installation or of Windows.
HostLanguage LangGetHostLanguage(HostKind host);
HostLanguage LangFromUILanguage(HostKind host, LANGID ui_language = GetUserDefaultUILanguage());

// Ends in a separator unless it is shorter than two characters.
CKV_WideString LangGetInstallFolder(HostKind host);

// String values (REG_SZ) of any length, read up to their first zero. A value of another type
// counts as absent.
bool LangRegValueExists(HKEY root, const wchar_t* key, const wchar_t* name);
CKV_WideString LangRegReadString(HKEY root, const wchar_t* key, const wchar_t* name);

// Creates the key if need be.
bool LangRegWriteString(HKEY root, const wchar_t* key, const wchar_t* name,
                        const CKV_WideString& text);
