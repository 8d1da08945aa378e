// Plain strings in the memory of an IKV_Allocator, for trees that keep many of them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/memory/memory.h"
#include "core/strings/string_view.h"

// Does not remember its allocator: the owner passes the same one (null for the memory manager) to
// every call, and calls Empty before letting go of the string.
template <typename Char>
class BasicAllocString {
 public:
  using View = BasicStringView<Char>;

  // Answers false, leaving the string empty, when memory runs out.
  bool Set(View text, IKV_Allocator* allocator = nullptr) {
    Char* copy = nullptr;
    if (!text.IsEmpty()) {
      const size_t size = (text.size() + 1) * sizeof(Char);
      copy = static_cast<Char*>(AllocatorOrDefault(allocator).Alloc(size));
    }
    if (copy) *std::copy_n(text.chars(), text.size(), copy) = 0;
    Empty(allocator);
    text_ = copy;
    length_ = copy ? text.GetLength() : 0;
    return length_ == text.GetLength();
  }

  void Empty(IKV_Allocator* allocator = nullptr) {
    if (text_) AllocatorOrDefault(allocator).Free(text_);
    *this = {};
  }

  // Drops the units found in `set` from the end.
  void TrimRight(View set) {
    while (length_ > 0 && std::ranges::count(set.AsStd(), text_[length_ - 1]) > 0)
      text_[--length_] = 0;
  }

  int32_t GetLength() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  // Terminated, or null.
  const Char* GetText() const { return text_; }
  View view() const { return View(text_, length_); }
  operator View() const { return view(); }

 private:
  Char* text_ = nullptr;
  int32_t length_ = 0;
};

using CKV_AllocByteString = BasicAllocString<char>;
using CKV_AllocWideString = BasicAllocString<char16_t>;
