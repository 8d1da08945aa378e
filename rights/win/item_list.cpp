#include "rights/win/item_list.h"

#include <algorithm>

#include "rights/win/text.h"

namespace win {

static_assert(ItemList::kNone == LB_ERR && ItemList::kNone == CB_ERR);

int ItemList::Count() const { return Send(messages_->count); }

CKV_WideString ItemList::TextAt(int position) const { return Text(CopyTextAt(position).data()); }

HeapArray<wchar_t> ItemList::CopyTextAt(int position) const {
  const int length = std::max(Send(messages_->text_length, position), 0);
  HeapArray<wchar_t> text;
  if (text.Allocate(static_cast<size_t>(length) + 1) && length > 0) {
    Send(messages_->text, position, reinterpret_cast<LPARAM>(text.data()));
  }
  return text;
}

int ItemList::DataAt(int position) const { return Send(messages_->data, position); }

int ItemList::FindData(int data) const {
  for (int position = 0, count = Count(); position < count; ++position) {
    if (DataAt(position) == data) return position;
  }
  return kNone;
}

int ItemList::Selection() const { return Send(messages_->selection); }

void ItemList::Select(int position) { Send(messages_->select, position); }

void ItemList::Add(const CKV_WideString& text, int data) {
  const int position = Send(messages_->add, 0, reinterpret_cast<LPARAM>(Chars(text)));
  if (position >= 0) Send(messages_->set_data, position, data);
}

void ItemList::ResetContent() { Send(messages_->reset); }

int ItemList::Send(UINT message, WPARAM wparam, LPARAM lparam) const {
  return static_cast<int>(SendMessageW(control_, message, wparam, lparam));
}

}  // namespace win
