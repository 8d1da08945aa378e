// Tells the user about failures. Each function returns what its message box did; the owner may be
// null.
#pragma once

#include <windows.h>

#include "core/strings/wide_string.h"
#include "rights/plugin/rights_result.h"

// Explains the result in the library's words or the SDK's, or offers to download a missing client.
int ShowRightsError(RightsResult result, HWND owner);

int ShowRightsMessageBox(const CKV_WideString& text, HWND owner);

// The message for a missing SDK or entry point, and for other faults that a user cannot mend.
int ShowInternalError(HWND owner = nullptr);

// Whether the result is a success; shows it when it is not.
bool SucceededOrShow(RightsResult result, HWND owner);

// A string of the library's table, or its translation.
CKV_WideString LoadMessage(int id);
