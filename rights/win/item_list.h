// List boxes and combo boxes behind one interface. The objects only borrow their control.
#pragma once

#include <windows.h>

#include "core/memory/heap_array.h"
#include "core/strings/wide_string.h"

namespace win {

// A control whose items each have a text and a number, their data.
class ItemList {
 public:
  // The position of no item, and the data found there.
  static constexpr int kNone = -1;

  int Count() const;
  CKV_WideString TextAt(int position) const;
  // The same in a terminated buffer of the caller's own, which is empty when memory is short.
  HeapArray<wchar_t> CopyTextAt(int position) const;
  int DataAt(int position) const;
  int FindData(int data) const;

  int Selection() const;
  CKV_WideString SelectedText() const { return TextAt(Selection()); }
  int SelectedData() const { return DataAt(Selection()); }
  void Select(int position);

  void Add(const CKV_WideString& text, int data);
  void ResetContent();

 protected:
  struct Messages {
    UINT count, text_length, text, data, set_data, selection, select, add, reset;
  };

  ItemList(HWND control, const Messages& messages) : control_(control), messages_(&messages) {}

  HWND control() const { return control_; }
  int Send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;

 private:
  HWND control_;
  const Messages* messages_;
};

class ListBox : public ItemList {
 public:
  explicit ListBox(HWND control) : ItemList(control, kMessages) {}

 private:
  static constexpr Messages kMessages = {LB_GETCOUNT,    LB_GETTEXTLEN,  LB_GETTEXT,
                                         LB_GETITEMDATA, LB_SETITEMDATA, LB_GETCURSEL,
                                         LB_SETCURSEL,   LB_ADDSTRING,   LB_RESETCONTENT};
};

class ComboBox : public ItemList {
 public:
  explicit ComboBox(HWND control) : ItemList(control, kMessages) {}

 private:
  static constexpr Messages kMessages = {CB_GETCOUNT,    CB_GETLBTEXTLEN, CB_GETLBTEXT,
                                         CB_GETITEMDATA, CB_SETITEMDATA,  CB_GETCURSEL,
                                         CB_SETCURSEL,   CB_ADDSTRING,    CB_RESETCONTENT};
};

}  // namespace win
