// What the sample host needs as a demo and a real host does not: a log, and a user's stand-in.
#pragma once

#include <windows.h>

// One line on the standard output, in UTF-8.
void Print(const char* label, const wchar_t* text);

// Prints the outcome of a step and passes it on.
bool Step(const char* name, bool succeeded);

// From now on prints and dismisses every message box. Once the window is on the screen, saves a
// picture of it as PNG and presses its button IDOK.
void RunUnattended(HWND window, const wchar_t* screenshot_path);
