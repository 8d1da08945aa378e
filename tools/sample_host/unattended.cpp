/*
 * Runs the host without a user and prints its progress. A repeating timer calls Act, which on each
 * tick either closes one message box or, once the window is visible, saves a screenshot and posts
 * the Protect command. The pointer `screenshot` holds the state: it is set until the picture has
 * been tried.
 */
#include "tools/sample_host/unattended.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr UINT kPauseMilliseconds = 300;
constexpr int kMessageTextId = 0xFFFF;

const wchar_t* screenshot = nullptr;

// The client area as BGRA rows, from the top.
std::vector<uint32_t> Capture(HWND window, int width, int height) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const HDC source = GetDC(window);
  const HDC memory = CreateCompatibleDC(source);
  const HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
  SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
  // The context goes first, because GetDIBits and DeleteObject need a bitmap that is not selected
  // into one.
  DeleteDC(memory);

  std::vector<uint32_t> pixels(width * height);
  // The negative height asks for rows from the top; a positive one would give them from the
  // bottom.
  BITMAPINFO format = {{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0},
                       {}};
  GetDIBits(source, bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  ReleaseDC(window, source);
  // GDI does not fill the fourth byte, which the PNG would take as alpha.
  for (uint32_t& pixel : pixels) pixel |= 0xFF000000;
  return pixels;
}

bool SaveScreenshot(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = client.right;
  image.height = client.bottom;
  image.format = PNG_FORMAT_BGRA;
  const std::vector<uint32_t> pixels = Capture(window, client.right, client.bottom);
  std::FILE* file = _wfopen(screenshot, L"wb");
  if (!file) return false;
  const bool written = png_image_write_to_stdio(&image, file, 0, pixels.data(), 0, nullptr);
  // fclose stands first in the test, so the file is closed even when writing failed.
  return std::fclose(file) == 0 && written;
}

// Returning FALSE stops the enumeration and makes EnumThreadWindows return FALSE, which Act takes
// as a box dismissed. Windows without text in that control are passed over.
BOOL CALLBACK DismissMessageBox(HWND window, LPARAM) {
  wchar_t text[1024];
  if (GetDlgItemTextW(window, kMessageTextId, text, std::size(text)) == 0) return TRUE;
  Print("  message", text);
  EndDialog(window, IDCANCEL);
  return FALSE;
}

void CALLBACK Act(HWND window, UINT, UINT_PTR, DWORD) {
  const bool box_dismissed = !EnumThreadWindows(GetCurrentThreadId(), DismissMessageBox, 0);
  if (box_dismissed || !IsWindowVisible(window) || !screenshot) return;
  Step("Screenshot", SaveScreenshot(window));
  screenshot = nullptr;
  // Posted, not sent, so that Act returns first. Later ticks can then dismiss boxes shown during
  // protection.
  PostMessageW(window, WM_COMMAND, IDOK, 0);
}

}  // namespace

void Print(const char* label, const wchar_t* text) {
  // The length -1 makes the count include the final zero.
  std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                      nullptr);
  std::printf("%-26s%s\n", label, bytes.c_str());
  std::fflush(stdout);
}

bool Step(const char* name, bool succeeded) {
  Print(name, succeeded ? L"ok" : L"failed");
  return succeeded;
}

void RunUnattended(HWND window, const wchar_t* screenshot_path) {
  screenshot = screenshot_path;
  SetTimer(window, 1, kPauseMilliseconds, Act);
}
