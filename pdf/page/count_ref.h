// Shared records that are copied on write. Use counts are not atomic: one thread at a time works on
// the page objects of a document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/memory/memory.h"

// T derives from CKV_Object. A T whose copy constructor can run out of memory has a member
// `bool IsWholeCopyOf(const T&)`.
template <typename T>
class CKV_CountRef {
 public:
  struct CountedObj final : T {
    CountedObj() = default;
    explicit CountedObj(const T& record) : T(record) {}

    int32_t use_count = 1;
  };

  CKV_CountRef() = default;
  CKV_CountRef(const CKV_CountRef& other) : record_(other.record_) {
    if (record_) ++record_->use_count;
  }
  CKV_CountRef(CKV_CountRef&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
  CKV_CountRef& operator=(CKV_CountRef other) noexcept {
    std::swap(record_, other.record_);
    return *this;
  }
  ~CKV_CountRef() { Release(); }

  void Release() {
    CountedObj* record = std::exchange(record_, nullptr);
    if (record && --record->use_count == 0) Destroy(record);
  }

  explicit operator bool() const { return record_ != nullptr; }
  const T* get() const { return record_; }
  const T& operator*() const { return *record_; }
  const T* operator->() const { return record_; }
  int32_t use_count() const { return record_ ? record_->use_count : 0; }

  // Gives up the record for a default one. Null when memory runs out.
  T* New() {
    Release();
    return record_ = new CountedObj;
  }

  // Like New, with `room_size` bytes right behind the record in the same block (see RoomOf), for
  // data that the record keeps until it is destroyed: one allocation where there would be two.
  T* NewWithRoom(size_t room_size) {
    Release();
    if (room_size > SIZE_MAX - sizeof(CountedObj)) return nullptr;
    void* block = KV_Alloc(sizeof(CountedObj) + room_size);
    return record_ = block ? new (block) CountedObj : nullptr;
  }
  static void* RoomOf(T* record) { return static_cast<CountedObj*>(record) + 1; }

  // A record that nobody else holds: a default one for a null reference, a copy of a shared one.
  // Null, and nothing changes, when memory runs out.
  T* GetModify() {
    if (!record_) return New();
    if (record_->use_count == 1) return record_;
    CKV_CountRef copy;
    copy.record_ = new CountedObj(**this);
    if (!copy) return nullptr;
    if constexpr (requires { copy->IsWholeCopyOf(**this); }) {
      if (!copy->IsWholeCopyOf(**this)) return nullptr;
    }
    *this = std::move(copy);
    return record_;
  }

  // Sets one field. A shared record is copied only when that changes it.
  template <typename Field>
  void Set(Field T::*field, const Field& value) {
    if (record_ && record_->*field == value) return;
    if (T* record = GetModify()) record->*field = value;
  }

 private:
  // Kept out of line, so that dropping a use stays a decrement and a test.
  [[gnu::noinline]] static void Destroy(CountedObj* record) { delete record; }

  CountedObj* record_ = nullptr;
};
