// A modeless dialog made from one of this module's dialog templates.
#pragma once

#include <windows.h>

#include <memory>

namespace win {

// The object destroys its window, but others may do so first. A handler that shows a message box
// lets the host run and perhaps drop the dialog, so dialogs are held by std::shared_ptr and every
// running handler shares the ownership.
class Dialog : public std::enable_shared_from_this<Dialog> {
 public:
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  virtual ~Dialog();

  bool Create(HWND parent);

  // Null before Create and once the window is gone.
  HWND window() const { return window_; }

  // Keyboard navigation. True when the message was handled and must not be dispatched.
  bool PreTranslateMessage(MSG& message);

 protected:
  explicit Dialog(int template_id) : template_id_(template_id) {}

  HWND Control(int id) const { return GetDlgItem(window_, id); }
  HWND MainWindow() const { return GetAncestor(window_, GA_ROOTOWNER); }

  // The window exists, but not yet its controls, which inherit from it.
  virtual void OnNcCreate() {}
  // True lets the system set the first focus.
  virtual bool OnInitDialog() = 0;
  virtual void OnCommand(int control_id, int notification) = 0;

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Attach(HWND window);
  HWND Detach();

  const int template_id_;
  HWND window_ = nullptr;
};

}  // namespace win
