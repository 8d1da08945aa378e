// Small questions to windows, and their geometry in pixels.
#pragma once

#include <windows.h>

namespace win {

struct Bounds {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

Bounds BoundsOnScreen(HWND window);

// In the parent's client coordinates, which run from the right when the parent is mirrored.
Bounds BoundsInParent(HWND window);

// Both leave the Z order and the activation alone. `flags` are further flags of SetWindowPos.
void Place(HWND window, const Bounds& bounds, UINT flags = 0);
void Resize(HWND window, int width, int height, UINT flags = 0);

// Truncated toward zero, and kept within what a window coordinate can hold.
int ScalePixels(int pixels, double factor);

// The window's height, scaled. A combo box keeps its own: its font sets the visible height, and
// anything above that would become the whole height of its drop-down list.
int ScaledHeight(HWND window, double factor);

bool IsRightToLeft(HWND window);

// Null for the system font.
HFONT FontOf(HWND window);

// Visits the direct children in Z order, which in a dialog is the tab order.
void ForEachChild(HWND parent, auto visit) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    visit(child);
  }
}

}  // namespace win
