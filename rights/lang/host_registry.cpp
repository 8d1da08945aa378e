#include "rights/lang/host_registry.h"

#include <cwchar>
#include <iterator>
#include <optional>

#include "core/memory/heap_array.h"

#include "rights/lang/text_tools.h"
#include "rights/win/handles.h"
#include "rights/win/text.h"

namespace {

constexpr wchar_t kUserHasChosen[] = L"nChooseLan";
constexpr wchar_t kMimeLanguagesKey[] = LR"(SOFTWARE\Classes\MIME\Database\Rfc1766)";
constexpr wchar_t kReaderUninstallKey[] =
    LR"(SOFTWARE\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Hollowmere_is1)";

// Null stands for no key.
struct HostKeys {
  const wchar_t* machine = nullptr;
  const wchar_t* user = nullptr;
};

HostKeys KeysOf(HostKind host) {
  switch (host) {
    case HostKind::kEditor:
    case HostKind::kEditorCompanion:
      return {LR"(SOFTWARE\Wow6432Node\Quarn Software\Sorrelgate)",
              LR"(SOFTWARE\Quarn Software\Sorrelgate 12.0\Preferences\Languages)"};
    case HostKind::kReader:
      return {LR"(SOFTWARE\Wow6432Node\Quarn Software\Wyndlark)",
              LR"(SOFTWARE\Quarn Software\Wyndlark 12.0\Preferences\Languages)"};
    case HostKind::kOfficeAddIn:
      return {LR"(SOFTWARE\Wow6432Node\Quarn Software\Quarn Inkveil for Office)",
              LR"(SOFTWARE\Quarn Software\Quarn Inkveil for Office 1.0\Preferences\Languages)"};
    default: return {};
  }
}

// The text up to its first zero, however long. The data may lack a terminator, end in half a
// character, or grow between the query of its size and the read. A value that is not a plain
// string, such as a number whose bytes would read as characters, counts as absent.
std::optional<CKV_WideString> ReadValue(HKEY root, const wchar_t* path, const wchar_t* name) {
  const win::RegistryKey key = path ? win::OpenKey(root, path, KEY_QUERY_VALUE) : nullptr;
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (!key || RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const size_t characters = (size_t{size} + 1) / sizeof(wchar_t);
    HeapArray<wchar_t> text;
    if (!text.Allocate(characters + 1)) return std::nullopt;
    size = static_cast<DWORD>(characters * sizeof(wchar_t));
    const LSTATUS status = RegQueryValueExW(key.get(), name, nullptr, &type,
                                            reinterpret_cast<BYTE*>(text.data()), &size);
    if (status == ERROR_SUCCESS && type != REG_SZ) return std::nullopt;
    if (status == ERROR_SUCCESS) {
      text[size / sizeof(wchar_t)] = 0;
      return win::Text(text.data());
    }
    if (status != ERROR_MORE_DATA) return std::nullopt;
  }
  return std::nullopt;
}

int32_t ReadNumber(HKEY root, const wchar_t* key, const wchar_t* name) {
  return lang::LeadingInteger(LangRegReadString(root, key, name));
}

HostLanguage ReadLanguage(HKEY root, const wchar_t* key, const wchar_t* name) {
  return HostLanguage{static_cast<uint16_t>(ReadNumber(root, key, name))};
}

}  // namespace

HostLanguage LangGetHostLanguage(HostKind host) {
  const HostKeys keys = KeysOf(host);
  const auto user_has_setting = [&] {
    return LangRegValueExists(HKEY_CURRENT_USER, keys.user, kUserHasChosen);
  };
  if (!user_has_setting() &&
      LangRegReadString(HKEY_LOCAL_MACHINE, keys.machine, kUserHasChosen) == u"0") {
    LangRegWriteString(HKEY_CURRENT_USER, keys.user, kUserHasChosen, u"0");
  }
  if (host != HostKind::kEditorCompanion && !user_has_setting()) {
    return ReadLanguage(HKEY_LOCAL_MACHINE, keys.machine, L"installLangid");
  }
  if (ReadNumber(HKEY_CURRENT_USER, keys.user, kUserHasChosen) != 0) {
    return ReadLanguage(HKEY_CURRENT_USER, keys.user, L"langid");
  }
  return LangFromUILanguage(host);
}

HostLanguage LangFromUILanguage(HostKind host, LANGID ui_language) {
  const HostLanguage language = lang::FromWindowsLanguage(ui_language);
  if (language != HostLanguage::kBuiltIn || host != HostKind::kEditorCompanion) return language;

  wchar_t name[std::size(L"FFFF")];
  std::swprintf(name, std::size(name), L"%04X", ui_language);
  const auto entry = ReadValue(HKEY_LOCAL_MACHINE, kMimeLanguagesKey, name);
  return entry ? lang::FromMimeEntry(*entry) : HostLanguage::kBuiltIn;
}

CKV_WideString LangGetInstallFolder(HostKind host) {
  CKV_WideString folder =
      LangRegReadString(HKEY_LOCAL_MACHINE, KeysOf(host).machine, L"InstallPath");
  if (folder.IsEmpty() && host == HostKind::kReader) {
    folder = LangRegReadString(HKEY_LOCAL_MACHINE, kReaderUninstallKey, L"InstallLocation");
  }
  const CKV_WideStringView last = folder.view().Right(1);
  if (folder.GetLength() >= 2 && last != u"\\" && last != u"/") folder += u'\\';
  return folder;
}

bool LangRegValueExists(HKEY root, const wchar_t* key, const wchar_t* name) {
  return ReadValue(root, key, name).has_value();
}

CKV_WideString LangRegReadString(HKEY root, const wchar_t* key, const wchar_t* name) {
  return ReadValue(root, key, name).value_or(CKV_WideString());
}

bool LangRegWriteString(HKEY root, const wchar_t* key, const wchar_t* name,
                        const CKV_WideString& text) {
  const auto size = static_cast<DWORD>((text.GetLength() + 1) * sizeof(wchar_t));
  return RegSetKeyValueW(root, key, name, REG_SZ, win::Chars(text), size) == ERROR_SUCCESS;
}
