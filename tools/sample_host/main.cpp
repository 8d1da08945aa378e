// A small host of Tindervane.dll: it embeds the dialog above a Protect button, and protects one
// file with the template that the user chooses.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "rights/tindervane.h"
#include "tools/sample_host/unattended.h"

namespace {

constexpr char kUsage[] =
    "usage: sample_host PLUGIN SDK FILE [--redaction WRAPPER] [--unattended SCREENSHOT.png]\n";

// The pointers are borrowed: they point into argv or, for `sdk`, into the static string in
// ParseOptions.
struct Options {
  const wchar_t* plugin = nullptr;
  const wchar_t* sdk = nullptr;
  const wchar_t* file = nullptr;
  const wchar_t* wrapper = nullptr;
  const wchar_t* screenshot = nullptr;
};

Options options;
HMODULE plugin = nullptr;
HWND dialog = nullptr;
// Set when the Protect command is handled, and read by wmain for the exit status.
bool file_is_protected = false;

// An export of the plug-in, with the type that its header gives it.
#define PLUGIN(name) \
  reinterpret_cast<decltype(&name)>(reinterpret_cast<void*>(GetProcAddress(plugin, #name)))

// The plug-in takes the SDK only by a full path, so a path given relative to here is made full.
std::wstring FullPath(const wchar_t* path) {
  // Without a buffer the call returns the size with the final zero; the second call returns the
  // length without it, so the resize drops that zero. A failed call returns 0, and then the path
  // is used as given.
  std::wstring full(GetFullPathNameW(path, 0, nullptr, nullptr), L'\0');
  full.resize(GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr));
  return full.empty() ? path : full;
}

bool ParseOptions(int argc, wchar_t** argv) {
  // The program name and three paths make 4, and each option adds a name and a value, so argc must
  // be even.
  if (argc < 4 || argc % 2 != 0) return false;
  // Static because options.sdk still points into it after this function has returned.
  static const std::wstring sdk = FullPath(argv[2]);
  options = {.plugin = argv[1], .sdk = sdk.c_str(), .file = argv[3]};
  for (int i = 4; i < argc; i += 2) {
    const std::wstring_view option = argv[i];
    if (option != L"--redaction" && option != L"--unattended") return false;
    (option == L"--redaction" ? options.wrapper : options.screenshot) = argv[i + 1];
  }
  return true;
}

bool Protect(HWND window) {
  wchar_t* issuer = nullptr;
  wchar_t* name = nullptr;
  int issuer_index = 0, index = 0, custom = 0;
  if (!Step("GetCurIssuerAndTemplate",
            PLUGIN(GetCurIssuerAndTemplate)(&issuer, &issuer_index, &name, &index, &custom))) {
    return false;
  }
  Print("  issuer", issuer);
  Print(custom ? "  custom template" : "  template", name);
  Print("IsEncryptToPPDF", PLUGIN(IsEncryptToPPDF)(issuer, name, index, custom) ? L"yes" : L"no");
  // The result is kept so that both buffers can be released before it is reported.
  const BOOL done =
      PLUGIN(RMSEncrypt)(issuer, issuer_index, name, index, custom, options.file, window);
  PLUGIN(ReleaseBuffer)(issuer);
  PLUGIN(ReleaseBuffer)(name);
  return Step("RMSEncrypt", done);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
    file_is_protected = Protect(window);
    // An unattended run closes the window after a failure too; otherwise the window stays open for
    // another try.
    if (file_is_protected || options.screenshot) DestroyWindow(window);
    return 0;
  }
  // Passes the focus on to the first control of the dialog, which is null until Embed has made it.
  if (message == WM_SETFOCUS && dialog) SetFocus(GetNextDlgTabItem(dialog, nullptr, FALSE));
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND CreateMainWindow() {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = WindowProcedure;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
  window_class.lpszClassName = L"SampleHost";
  RegisterClassW(&window_class);
  // The window starts hidden and without a size; Embed sizes and shows it.
  return CreateWindowW(window_class.lpszClassName, options.file, WS_CAPTION | WS_SYSMENU, 100, 100,
                       0, 0, nullptr, nullptr, nullptr, nullptr);
}

int Pixels(int at_96_dpi) {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // At 144 dpi, 16 becomes 16 * 144 / 96 = 24.
  return MulDiv(at_96_dpi, dpi, USER_DEFAULT_SCREEN_DPI);
}

// Puts the plug-in's dialog and the button into the window, and fits the window around them.
bool Embed(HWND window) {
  const int margin = Pixels(16), button_width = Pixels(96), button_height = Pixels(28);
  const int width = Pixels(options.wrapper ? 400 : 520);
  const int height = Pixels(options.wrapper ? 480 : 240);
  // This call takes the height before the width.
  dialog = PLUGIN(CreateKestrelockDlg)(height, width, window, /*refresh=*/0);
  if (!Step("CreateKestrelockDlg", dialog != nullptr)) return false;
  SetWindowPos(dialog, nullptr, margin, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);

  // For a child window the menu argument is its id, so a click arrives as WM_COMMAND with IDOK.
  const HWND button = CreateWindowW(
      L"Button", L"Protect", WS_CHILD | WS_VISIBLE, margin + width - button_width, height + margin,
      button_width, button_height, window, reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
  SendMessageW(button, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);

  // At 96 dpi without a wrapper, the client area is 520 + 32 = 552 by 240 + 28 + 32 = 300.
  // AdjustWindowRect moves the left and top edges below zero, so the window's size is taken from
  // differences.
  RECT frame = {0, 0, width + 2 * margin, height + button_height + 2 * margin};
  AdjustWindowRect(&frame, GetWindowLongW(window, GWL_STYLE), FALSE);
  SetWindowPos(window, HWND_TOP, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_SHOWWINDOW);
  // Leads to WM_SETFOCUS above, so `dialog` must be set by now.
  SetFocus(window);
  return true;
}

// Enter, unless the control has a use for it, as a combo box does while its list is open.
bool PressesProtect(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
  const LRESULT wants =
      SendMessageW(message.hwnd, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&message));
  return !(wants & DLGC_WANTMESSAGE);
}

void Run() {
  const HWND window = CreateMainWindow();
  // The timer starts before the first plug-in call below, so that message boxes shown during that
  // call can be dismissed too.
  if (options.screenshot) RunUnattended(window, options.screenshot);
  if (!Step("CheckRMSIsAvailable",
            PLUGIN(CheckRMSIsAvailable)(options.sdk, kTindervaneEditor, window, /*silent=*/0))) {
    return;
  }
  PLUGIN(SetProtectionMode)(options.wrapper != nullptr);
  PLUGIN(SetWrapperPath)(options.wrapper);
  if (!Embed(window)) return;

  const auto pre_translate = PLUGIN(RMSPreTranslateMessage);
  // GetMessageW returns 0 for WM_QUIT and -1 for an error; both end the loop.
  for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
    // Enter is tested before the plug-in sees the message. A message for which pre_translate
    // returns nonzero is not dispatched again.
    if (PressesProtect(message)) {
      SendMessageW(window, WM_COMMAND, IDOK, 0);
    } else if (!pre_translate(&message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (!ParseOptions(argc, argv)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  plugin = LoadLibraryW(options.plugin);
  // The lookup also turns down a library that loads but lacks this export.
  if (!Step("LoadLibrary", plugin && PLUGIN(CheckRMSIsAvailable))) return 1;
  Run();
  Step("FreeLibrary", FreeLibrary(plugin));
  return file_is_protected ? 0 : 1;
}
