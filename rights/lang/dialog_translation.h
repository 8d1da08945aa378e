// Gives a new dialog the texts and the layout of the language file.
#pragma once

#include <windows.h>

#include "core/strings/string_view.h"

// Also applies the dialog font. `dialog_id` is a name or MAKEINTRESOURCEW of a number. Without a
// language file, `scale` enlarges the dialog on a screen that is not at 96 dots per inch.
void LangTranslateDialog(CKV_ByteStringView group, HWND dialog, const wchar_t* dialog_id,
                         bool scale);

// Resizes the window, and moves and resizes its descendants, by the factor.
void LangScaleWindowTree(HWND window, double factor);
