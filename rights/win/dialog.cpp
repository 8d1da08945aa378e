#include "rights/win/dialog.h"

#include <utility>

#include "rights/win/module.h"

namespace win {
namespace {

// Waits for its window's first message, which comes before the one with the creation parameter.
Dialog* dialog_being_created = nullptr;

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace

Dialog::~Dialog() {
  if (window_) DestroyWindow(Detach());
}

bool Dialog::Create(HWND parent) {
  dialog_being_created = this;
  CreateDialogW(ThisModule(), MAKEINTRESOURCEW(template_id_), parent, Procedure);
  dialog_being_created = nullptr;
  return window_ != nullptr;
}

bool Dialog::PreTranslateMessage(MSG& message) {
  return IsInput(message.message) && IsDialogMessageW(window_, &message);
}

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM) {
  auto* attached = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (!attached) {
    attached = std::exchange(dialog_being_created, nullptr);
    if (!attached) return FALSE;
    attached->Attach(window);
  }
  const std::shared_ptr<Dialog> dialog = attached->shared_from_this();
  switch (message) {
    case WM_INITDIALOG: return dialog->OnInitDialog();
    case WM_COMMAND: dialog->OnCommand(LOWORD(wparam), HIWORD(wparam)); return TRUE;
    case WM_NCDESTROY: dialog->Detach(); return FALSE;
    default: return FALSE;
  }
}

void Dialog::Attach(HWND window) {
  window_ = window;
  SetWindowLongPtrW(window_, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  OnNcCreate();
}

// A window that cannot be destroyed, because another thread frees the library, must not keep
// pointers into it.
HWND Dialog::Detach() {
  SetWindowLongPtrW(window_, DWLP_DLGPROC, 0);
  SetWindowLongPtrW(window_, DWLP_USER, 0);
  return std::exchange(window_, nullptr);
}

}  // namespace win
