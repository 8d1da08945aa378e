// Binary buffers that collect text. Their sizes count bytes, and their text is not terminated.
#pragma once

#include <cstdint>

#include "core/buffers/binary_buffer.h"
#include "core/strings/alloc_string.h"
#include "core/strings/string_view.h"

class CKV_ByteTextBuffer : public CKV_BinaryBuffer {
 public:
  using CKV_BinaryBuffer::CKV_BinaryBuffer;

  // Text for which there is no memory is dropped.
  CKV_ByteTextBuffer& operator<<(CKV_ByteStringView text) {
    Append(text.span());
    return *this;
  }

  CKV_ByteStringView GetByteStringView() const { return {GetBuffer(), GetSize()}; }

  // The string takes its memory from this buffer's allocator.
  bool CopyTo(CKV_AllocByteString& string) const {
    return string.Set(GetByteStringView(), GetAllocator());
  }
};

class CKV_WideTextBuffer : public CKV_BinaryBuffer {
 public:
  using CKV_BinaryBuffer::CKV_BinaryBuffer;

  bool AppendChar(char16_t unit) { return AppendBlock(&unit, kUnitSize); }

  // Text for which there is no memory is dropped.
  CKV_WideTextBuffer& operator<<(CKV_WideStringView text) {
    AppendBlock(text.data(), int64_t{text.GetLength()} * kUnitSize);
    return *this;
  }

  // In units.
  int32_t GetLength() const { return GetSize() / kUnitSize; }

  CKV_WideStringView GetWideStringView() const {
    return {reinterpret_cast<const char16_t*>(GetBuffer()), GetLength()};
  }

  // The string takes its memory from this buffer's allocator.
  bool CopyTo(CKV_AllocWideString& string) const {
    return string.Set(GetWideStringView(), GetAllocator());
  }

 private:
  static constexpr int32_t kUnitSize = sizeof(char16_t);
};
