// Chooses the font with which a dialog shows the host's language.
#pragma once

#include <windows.h>

#include <optional>

#include "core/xml/xml_element.h"

// Gives the window and its descendants the chosen face, in the size and weight of its own font.
void LangApplyDialogFont(HWND window);

// Replaces the face name and the character set, and nothing else.
void LangChooseDialogFont(LOGFONTW& font, LANGID ui_language = GetUserDefaultUILanguage());

// The installed horizontal TrueType font that a language file's <Font><PreFont> asks for.
std::optional<LOGFONTW> LangFindFileFont(const CXML_Element* root);

void LangSetFontRecursive(HWND window, HFONT font);
