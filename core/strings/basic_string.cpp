#include "core/strings/basic_string.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "core/strings/ascii.h"
#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"

namespace {

constexpr int64_t kMaxLength = INT32_MAX;

int32_t IndexOrMinusOne(size_t position) {
  return position == std::string_view::npos ? -1 : static_cast<int32_t>(position);
}

}  // namespace

template <typename Char>
StringData<Char>* StringData<Char>::Create(int64_t capacity) {
  if (capacity <= 0 || capacity > kMaxLength) return nullptr;
  void* memory = KV_Alloc(sizeof(StringData) + (static_cast<size_t>(capacity) + 1) * sizeof(Char));
  if (!memory) return nullptr;
  auto* block = new (memory) StringData{{1}, 0, static_cast<int32_t>(capacity)};
  block->text()[0] = block->text()[capacity] = 0;
  return block;
}

template <typename String, typename Char>
BasicString<String, Char>::BasicString(View first, View second) {
  Rebuild(int64_t{first.GetLength()} + second.GetLength(), first, second);
}

template <typename String, typename Char>
int32_t BasicString<String, Char>::Find(Char unit, int32_t start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const Char* text = c_str();
  for (int32_t i = start;; ++i) {
    if (text[i] == unit) return i;
    if (text[i] == 0) return -1;
  }
}

template <typename String, typename Char>
int32_t BasicString<String, Char>::FindPattern(View pattern, int32_t start) const {
  if (IsEmpty() || start < 0) return -1;
  return IndexOrMinusOne(view().AsStd().find(pattern.AsStd(), start));
}

template <typename String, typename Char>
int32_t BasicString<String, Char>::ReverseFind(Char unit) const {
  return IndexOrMinusOne(view().AsStd().rfind(unit));
}

template <typename String, typename Char>
int32_t BasicString<String, Char>::Insert(int32_t index, Char unit) {
  const int32_t length = GetLength();
  if (!MakeWritable(int64_t{length} + 1)) return 0;
  Char* text = block_->text();
  index = std::clamp(index, 0, length);
  std::copy_backward(text + index, text + length, text + length + 1);
  text[index] = unit;
  block_->SetLength(length + 1);
  return length + 1;
}

template <typename String, typename Char>
int32_t BasicString<String, Char>::Delete(int32_t index, int32_t count) {
  const int32_t length = GetLength();
  index = std::max(index, 0);
  if (count <= 0 || index >= length) return length;
  if (!Unshare()) return 0;
  Char* text = block_->text();
  count = std::min(count, length - index);
  std::copy(text + index + count, text + length, text + index);
  block_->SetLength(length - count);
  return length - count;
}

template <typename String, typename Char>
int32_t BasicString<String, Char>::Remove(Char unit) {
  if (!Unshare()) return 0;
  Char* text = block_->text();
  const int32_t length = block_->length;
  block_->SetLength(static_cast<int32_t>(std::remove(text, text + length, unit) - text));
  return length - block_->length;
}

template <typename String, typename Char>
void BasicString<String, Char>::SetAt(int32_t index, Char unit) {
  if (index >= 0 && index < GetLength() && Unshare()) block_->text()[index] = unit;
}

template <typename String, typename Char>
void BasicString<String, Char>::MakeLower() {
  if (!Unshare()) return;
  for (Char* unit = block_->text(); *unit != 0; ++unit) *unit = ToLowerAscii(*unit);
}

template <typename String, typename Char>
void BasicString<String, Char>::ReleaseBuffer(int32_t length) {
  if (!Unshare()) return;
  Char* text = block_->text();
  if (length < 0) length = static_cast<int32_t>(std::find(text, text + block_->capacity, 0) - text);
  if (length == 0) return Empty();
  block_->SetLength(std::min(length, block_->capacity));
}

template <typename String, typename Char>
void BasicString<String, Char>::Rebuild(int64_t capacity, View first, View second) {
  Data* block = Data::Create(capacity);
  if (block) {
    Char* rest = std::copy_n(first.chars(), first.size(), block->text());
    std::copy_n(second.chars(), second.size(), rest);
    block->SetLength(first.GetLength() + second.GetLength());
  }
  Replace(block);
}

template <typename String, typename Char>
bool BasicString<String, Char>::MakeWritable(int64_t capacity) {
  if (!HasPrivateRoom(capacity)) Rebuild(std::max<int64_t>(capacity, GetLength()), view());
  return block_ != nullptr;
}

template <typename String, typename Char>
void BasicString<String, Char>::SetUnits(View text) {
  if (text.IsEmpty() || !HasPrivateRoom(text.GetLength())) return Rebuild(text.GetLength(), text);
  KV_MemMove(block_->text(), text.chars(), text.size() * sizeof(Char));
  block_->SetLength(text.GetLength());
}

template <typename String, typename Char>
void BasicString<String, Char>::GrowAndAppend(View text) {
  const int64_t needed = int64_t{GetLength()} + text.GetLength();
  if (needed > kMaxLength) return Empty();
  const int64_t capacity = block_ ? self().GrownCapacity(needed) : needed;
  Rebuild(std::min(capacity, kMaxLength), view(), text);
}

template class BasicString<CKV_ByteString, char>;
template class BasicString<CKV_WideString, char16_t>;
