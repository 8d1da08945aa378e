#include "rights/win/window.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string_view>

namespace win {
namespace {

Bounds BoundsIn(HWND reference, HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  // Mapping both corners at once keeps left below right in a mirrored window.
  MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

Bounds BoundsOnScreen(HWND window) { return BoundsIn(HWND_DESKTOP, window); }

Bounds BoundsInParent(HWND window) { return BoundsIn(GetParent(window), window); }

void Place(HWND window, const Bounds& bounds, UINT flags) {
  SetWindowPos(window, nullptr, bounds.x, bounds.y, bounds.width, bounds.height,
               flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Resize(HWND window, int width, int height, UINT flags) {
  Place(window, {.width = width, .height = height}, flags | SWP_NOMOVE);
}

int ScalePixels(int pixels, double factor) {
  return static_cast<int>(std::clamp<double>(pixels * factor, SHRT_MIN, SHRT_MAX));
}

int ScaledHeight(HWND window, double factor) {
  wchar_t class_name[32] = {};
  GetClassNameW(window, class_name, std::size(class_name));
  const bool combo_box = std::wstring_view(class_name) == L"ComboBox";
  return ScalePixels(BoundsOnScreen(window).height, combo_box ? 1 : factor);
}

bool IsRightToLeft(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL; }

HFONT FontOf(HWND window) {
  return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

}  // namespace win
