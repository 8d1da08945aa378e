/*
 * Measures the items in the list's own font and sets the horizontal scroll range from the widest,
 * clearing that range again when the list is emptied.
 */
#include "rights/plugin/scrolling_list_box.h"

#include <algorithm>

#include "rights/win/handles.h"
#include "rights/win/text.h"
#include "rights/win/window.h"

void CIHListBox::UpdateHorizontalExtent() {
  constexpr int kMargin = 3;
  // A widest item of 120 pixels gives a range of 123; an empty list gives 0, without the margin.
  Send(LB_SETHORIZONTALEXTENT, Count() > 0 ? WidestItem() + kMargin : 0);
}

void CIHListBox::ResetContent() {
  Send(LB_SETHORIZONTALEXTENT, 0);
  ListBox::ResetContent();
}

int CIHListBox::WidestItem() const {
  const HFONT font = win::FontOf(control());
  if (!font) return 0;
  const win::DeviceContext context(control());
  // Text is measured in the font selected into the context, so the list's font goes in first, and
  // the previous one is put back before the context is released.
  const HGDIOBJ previous_font = SelectObject(context.get(), font);
  int widest = 0;
  for (int position = 0, count = Count(); position < count; ++position) {
    const CKV_WideString text = TextAt(position);
    SIZE size = {};
    GetTextExtentPoint32W(context.get(), win::Chars(text), text.GetLength(), &size);
    widest = std::max<int>(widest, size.cx);
  }
  SelectObject(context.get(), previous_font);
  return widest;
}
