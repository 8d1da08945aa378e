#include "core/containers/basic_array.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/memory/memory.h"

namespace {

constexpr int32_t kSmallestStep = 4;
constexpr int32_t kLargestStep = 1024;
constexpr int64_t kMaxInt32 = std::numeric_limits<int32_t>::max();

}  // namespace

CKV_BasicArray::CKV_BasicArray(CKV_BasicArray&& other) noexcept : CKV_BasicArray(other.unit_size_) {
  *this = std::move(other);
}

CKV_BasicArray& CKV_BasicArray::operator=(CKV_BasicArray&& other) noexcept {
  if (this == &other) return *this;
  RemoveAll();
  allocator_ = other.allocator_;
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  grow_by_ = other.grow_by_;
  unit_size_ = other.unit_size_;
  return *this;
}

bool CKV_BasicArray::SetSize(int32_t size, int32_t grow_by) {
  if (size < 0 || size > SizeLimit()) {
    RemoveAll();
    return false;
  }
  if (grow_by >= 0) grow_by_ = grow_by;
  if (size == 0) {
    RemoveAll();
    return true;
  }
  if (size > capacity_ && !Reallocate(GrownCapacity(size))) return false;
  if (size > size_) KV_MemSet(Address(size_), 0, Bytes(size - size_));
  size_ = size;
  return true;
}

bool CKV_BasicArray::Reserve(int32_t capacity) {
  return capacity <= capacity_ || (capacity <= SizeLimit() && Reallocate(capacity));
}

void* CKV_BasicArray::InsertSpaceAt(int32_t index, int32_t count) {
  if (index < 0 || count < 1) return nullptr;
  const int32_t old_size = size_;
  const int64_t size = int64_t{std::max(index, old_size)} + count;
  if (!SetSize(static_cast<int32_t>(std::min(size, kMaxInt32)))) return nullptr;
  if (index < old_size) {
    KV_MemMove(Address(index + count), Address(index), Bytes(old_size - index));
    KV_MemSet(Address(index), 0, Bytes(count));
  }
  return Address(index);
}

bool CKV_BasicArray::RemoveAt(int32_t index, int32_t count) {
  if (index < 0 || count < 1 || count > size_ - index) return false;
  KV_MemMove(Address(index), Address(index + count), Bytes(size_ - index - count));
  size_ -= count;
  return true;
}

void CKV_BasicArray::RemoveAll() {
  if (data_) AllocatorOrDefault(allocator_).Free(std::exchange(data_, nullptr));
  size_ = capacity_ = 0;
}

int64_t CKV_BasicArray::GrownCapacity(int32_t size) const {
  if (!data_) return size;  // The first size is often the final one.
  const int32_t step = grow_by_ ? grow_by_ : std::clamp(size_ / 8, kSmallestStep, kLargestStep);
  return std::max<int64_t>(size, int64_t{capacity_} + step);
}

bool CKV_BasicArray::Reallocate(int64_t capacity) {
  if (capacity * unit_size_ > kMaxInt32) return false;
  IKV_Allocator& allocator = AllocatorOrDefault(allocator_);
  void* block =
      data_ ? allocator.Realloc(data_, Bytes(capacity)) : allocator.Alloc(Bytes(capacity));
  if (!block) return false;
  data_ = static_cast<uint8_t*>(block);
  capacity_ = static_cast<int32_t>(capacity);
  return true;
}
