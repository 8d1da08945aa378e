// Where the JBIG2 decoder gets its memory and sends its messages, and the owners built on that.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "core/memory/growing_array.h"

// Allocations answer null on failure and when their size does not fit 32 bits. None is cleared.
class CJBig2_Module {
 public:
  virtual ~CJBig2_Module() = default;

  virtual void* Alloc(uint32_t size) = 0;
  virtual void* AllocArray(uint32_t unit_size, uint32_t count) = 0;
  virtual void* AllocArray2(uint32_t unit_size, uint32_t count, uint32_t count2) = 0;
  // A failure leaves the block as it was.
  virtual void* Realloc(void* block, uint32_t size) = 0;
  virtual void Free(void* block) = 0;

  virtual void ReportError(const char* /*format*/, ...) {}
  virtual void ReportWarning(const char* /*format*/, ...) {}
};

// Constructs a T, which keeps the module in its field `module`, in that module's memory.
template <typename T, typename... Arguments>
T* JBig2_NewObject(CJBig2_Module* module, Arguments&&... arguments) {
  void* block = module->Alloc(sizeof(T));
  return block ? ::new (block) T(module, std::forward<Arguments>(arguments)...) : nullptr;
}

template <typename T>
void JBig2_DeleteObject(T* object) {
  CJBig2_Module* module = object->module;
  std::destroy_at(object);
  module->Free(object);
}

namespace jbig2 {

// A module's memory, with sizes that fit 32 bits.
struct ModuleMemory {
  using Size = size_t;
  static constexpr size_t kAlignment = alignof(std::max_align_t);
  static constexpr size_t kMinCapacity = 8;

  void* Allocate(size_t count, size_t unit_size) {
    if (count > UINT32_MAX / unit_size) return nullptr;
    return module->AllocArray(static_cast<uint32_t>(unit_size), static_cast<uint32_t>(count));
  }
  void* Reallocate(void* block, size_t count, size_t unit_size) {
    if (!block) return Allocate(count, unit_size);
    if (count > UINT32_MAX / unit_size) return nullptr;
    return module->Realloc(block, static_cast<uint32_t>(count * unit_size));
  }
  void Free(void* block) { module->Free(block); }

  CJBig2_Module* module;
};

// A move-only array in a module's memory. An operation that answers false has changed nothing.
template <typename T>
class Array : public core::GrowingArray<T, ModuleMemory> {
  using Base = core::GrowingArray<T, ModuleMemory>;

 public:
  explicit Array(CJBig2_Module* module) : Base(ModuleMemory{module}) {}

  // New elements are value-initialised. The array takes exactly the room it needs.
  [[nodiscard]] bool Resize(size_t count) { return this->Reserve(count) && Base::Resize(count); }

  // Gives a new array `columns` x `rows` value-initialised elements; neither may be 0.
  [[nodiscard]] bool AllocateGrid(uint32_t columns, uint32_t rows) {
    return this->Adopt(static_cast<T*>(module()->AllocArray2(sizeof(T), columns, rows)),
                       size_t{columns} * rows);
  }

  [[nodiscard]] bool Assign(std::span<const T> values) {
    if (!Resize(values.size())) return false;
    std::copy(values.begin(), values.end(), this->data());
    return true;
  }

  CJBig2_Module* module() const { return this->source().module; }
};

}  // namespace jbig2
