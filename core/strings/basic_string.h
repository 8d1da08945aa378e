// What CKV_ByteString and CKV_WideString have in common: one pointer to a counted block of text,
// which copies share until one of them writes.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <utility>

#include "core/memory/memory.h"
#include "core/strings/string_view.h"

// The head of a string's block. Room for `capacity` units and a terminator follows it.
template <typename Char>
struct StringData {
  // A block with one holder and no text. Null unless the capacity is positive and can be had.
  static StringData* Create(int64_t capacity);

  Char* text() { return reinterpret_cast<Char*>(this + 1); }
  void SetLength(int32_t new_length) {
    length = new_length;
    text()[length] = 0;
  }

  bool IsShared() const { return holders.load(std::memory_order_acquire) > 1; }
  void Retain() { holders.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (!IsShared() || holders.fetch_sub(1, std::memory_order_acq_rel) == 1) KV_Free(this);
  }

  // Atomic, so that a copy taken from a cache under its lock may be dropped outside the lock.
  std::atomic<int32_t> holders;
  int32_t length;
  int32_t capacity;
};

// No operation reports an error: one that cannot get memory leaves the string empty. The text is
// always terminated, and may hold zeros of its own.
template <typename String, typename Char>
class BasicString : public CKV_Object {
 public:
  using View = BasicStringView<Char>;
  using Unit = typename View::Unit;

  BasicString() = default;
  BasicString(const BasicString& other) : block_(other.block_) {
    if (block_) block_->Retain();
  }
  BasicString(BasicString&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  BasicString(View text) { SetUnits(text); }
  BasicString(View first, View second);
  // A negative length means terminated text. Null is empty.
  BasicString(const Char* text, int32_t length = -1)
      : BasicString(length < 0 ? View(text) : View(text, length)) {}
  explicit BasicString(Char unit) : BasicString(View(&unit, 1)) {}
  ~BasicString() { Empty(); }

  BasicString& operator=(const BasicString& other) {
    if (block_ != other.block_) *this = other.IsEmpty() ? BasicString() : BasicString(other);
    return *this;
  }
  BasicString& operator=(BasicString&& other) noexcept {
    Replace(std::exchange(other.block_, nullptr));
    return *this;
  }
  String& operator=(View text) {
    SetUnits(text);
    return self();
  }
  String& operator=(const Char* text) { return *this = View(text); }

  String& operator+=(View text) {
    AppendUnits(text);
    return self();
  }
  String& operator+=(Char unit) { return *this += View(&unit, 1); }

  void Empty() { Replace(nullptr); }

  int32_t GetLength() const { return block_ ? block_->length : 0; }
  int32_t GetCapacity() const { return block_ ? block_->capacity : 0; }
  bool IsEmpty() const { return GetLength() == 0; }

  // Never null.
  const Char* c_str() const { return block_ ? block_->text() : &kTerminator; }
  View view() const { return View(c_str(), GetLength()); }
  operator View() const { return view(); }
  std::span<const Unit> span() const { return view().span(); }
  const Unit* begin() const { return view().begin(); }
  const Unit* end() const { return view().end(); }
  Unit operator[](int32_t index) const { return view()[index]; }

  bool Equal(View other) const { return view() == other; }
  bool EqualNoCase(View other) const { return view().EqualNoCase(other); }
  int Compare(View other) const { return view().Compare(other); }
  int CompareNoCase(View other) const { return view().CompareNoCase(other); }

  friend bool operator==(const String& a, const String& b) { return a.Equal(b); }
  friend bool operator==(const String& a, View b) { return a.Equal(b); }
  friend bool operator==(const String& a, const Char* b) { return a.Equal(b); }
  friend bool operator<(const String& a, const String& b) { return a.Compare(b) < 0; }

  // Negative arguments count as 0, and the result is cut to the text. The whole text is shared.
  String Mid(int32_t first, int32_t count) const { return Piece(view().Mid(first, count)); }
  String Mid(int32_t first) const { return Piece(view().Mid(first)); }
  String Left(int32_t count) const { return Piece(view().Left(count)); }
  String Right(int32_t count) const { return Piece(view().Right(count)); }

  // The searches answer an index, or -1. This one stops at the first zero from `start` on.
  int32_t Find(Char unit, int32_t start = 0) const;
  int32_t ReverseFind(Char unit) const;

  // Clamps the index to the text, and answers the new length.
  int32_t Insert(int32_t index, Char unit);
  // Cuts the range to the text, and answers the new length.
  int32_t Delete(int32_t index, int32_t count = 1);
  // Drops every occurrence, and answers how many there were.
  int32_t Remove(Char unit);
  void SetAt(int32_t index, Char unit);
  // Folds A to Z, up to the first zero.
  void MakeLower();

  // Makes the text private, with room for at least `capacity` units.
  void Reserve(int32_t capacity) { MakeWritable(capacity); }

  // Reserves, and answers the text to be written in place; null when there is no block.
  Char* GetBuffer(int32_t capacity) { return MakeWritable(capacity) ? block_->text() : nullptr; }
  // Ends the writing. A negative length means up to the first zero.
  void ReleaseBuffer(int32_t length = -1);

 protected:
  int32_t FindPattern(View pattern, int32_t start) const;

 private:
  using Data = StringData<Char>;
  static constexpr Char kTerminator = 0;

  String& self() { return static_cast<String&>(*this); }
  String Piece(View piece) const {
    return piece.GetLength() == GetLength() ? static_cast<const String&>(*this) : String(piece);
  }

  bool HasPrivateRoom(int64_t capacity) const {
    return block_ && capacity <= block_->capacity && !block_->IsShared();
  }
  void Replace(Data* block) {
    if (Data* old = std::exchange(block_, block)) old->Release();
  }

  // Either view may lie in the present text.
  void Rebuild(int64_t capacity, View first, View second = {});
  bool MakeWritable(int64_t capacity);
  bool Unshare() { return MakeWritable(0); }
  void SetUnits(View text);

  void AppendUnits(View text) {
    if (text.IsEmpty()) return;
    if (!HasPrivateRoom(int64_t{GetLength()} + text.GetLength())) return GrowAndAppend(text);
    KV_MemCopy(block_->text() + block_->length, text.chars(), text.size() * sizeof(Char));
    block_->SetLength(block_->length + text.GetLength());
  }
  void GrowAndAppend(View text);

  Data* block_ = nullptr;
};
