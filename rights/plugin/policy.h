// The values that administrators set in the registry.
#pragma once

#include <cstdint>

enum class HostEdition { kEditor, kReader };

// The machine's key, when it exists, hides the user's. Anything but a DWORD gives the fallback.
uint32_t ReadPolicyDword(HostEdition edition, const wchar_t* name, uint32_t fallback);

bool PolicyHidesCustomTemplates(HostEdition edition);

// The protection formats, numbered as the SDK takes them.
enum class ProtectionVersion : int32_t { kV1 = 1, kV2 = 2, kV3 = 3 };

ProtectionVersion PolicyProtectionVersion(HostEdition edition, bool redaction);
