/*
 * Reads settings from a fixed registry key for the edition, the machine's before the user's, and
 * turns two of them into answers: whether custom templates are hidden, and which protection format
 * to use.
 */
#include "rights/plugin/policy.h"

#include "rights/win/handles.h"

namespace {

constexpr wchar_t kEditorKey[] = LR"(Software\Policies\Quarn\Tarnwrite\RMS\Preferences)";
constexpr wchar_t kReaderKey[] = LR"(Software\Policies\Quarn\Reader\RMS\Preferences)";

}  // namespace

uint32_t ReadPolicyDword(HostEdition edition, const wchar_t* name, uint32_t fallback) {
  const wchar_t* path = edition == HostEdition::kEditor ? kEditorKey : kReaderKey;
  win::RegistryKey key = win::OpenKey(HKEY_LOCAL_MACHINE, path, KEY_READ);
  if (!key) key = win::OpenKey(HKEY_CURRENT_USER, path, KEY_READ);
  if (!key) return fallback;

  uint32_t value = 0;
  DWORD type = REG_NONE;
  DWORD size = sizeof value;
  const LSTATUS status =
      RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : fallback;
}

bool PolicyHidesCustomTemplates(HostEdition edition) {
  return ReadPolicyDword(edition, L"RMSInteroperability", 0) != 0;
}

// The policy's numbers are not those of the versions.
ProtectionVersion PolicyProtectionVersion(HostEdition edition, bool redaction) {
  // An unset value reads as 2, which no case names, so it gives kV3, as 4 would. With 0, ordinary
  // protection gets kV2 and redaction gets kV3, while 1 gives kV1 to both.
  switch (ReadPolicyDword(edition, L"UseMicrosoftIRMV1", 2)) {
    case 1: return ProtectionVersion::kV1;
    case 0:
    case 3: return redaction ? ProtectionVersion::kV3 : ProtectionVersion::kV2;
    default: return ProtectionVersion::kV3;
  }
}
