// A list box that scrolls sideways as far as its widest item reaches.
#pragma once

#include "rights/win/item_list.h"

class CIHListBox : public win::ListBox {
 public:
  using ListBox::ListBox;

  // Measures every item, so call it once after adding many.
  void UpdateHorizontalExtent();
  void ResetContent();

 private:
  int WidestItem() const;
};
