// The operators of a form's content as its first reading met them, so that the form can be drawn
// again without inflating and reading its stream once more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "pdf/objects/object.h"
#include "pdf/page/image.h"
#include "pdf/shared_cache.h"

class CPDF_Dictionary;
class CPDF_Stream;

namespace pdf {

// One operand, as the operand stack gave it to its operator.
struct SavedOperand {
  enum class Kind : uint8_t { kInteger, kReal, kName, kObject };

  uint32_t value = 0;  // the integer, the bits of the real, or where the name or object is kept
  Kind kind = Kind::kInteger;
  uint8_t name_length = 0;
};

class ContentRecording : public CKV_Object {
 public:
  // An operation is an operator of the table, by its index, or an inline image.
  static constexpr uint8_t kInlineImage = 0xFF;

  struct Operation {
    uint8_t code;
    uint8_t operand_count;  // saved after those of the operations before
  };

  // An image made from a copy of the stream, which every replay shares. False when memory runs out.
  [[nodiscard]] bool AddInlineImage(CPDF_Document* document, const CPDF_Stream& stream);
  // Room for the operands of the operation, which the caller fills; nothing when memory runs out.
  std::optional<std::span<SavedOperand>> AddOperation(uint8_t code, size_t operand_count) {
    const size_t first = operands_.size();
    if (!operations_.Append({code, static_cast<uint8_t>(operand_count)}) ||
        !operands_.Resize(first + operand_count))
      return std::nullopt;
    return operands_.span().subspan(first);
  }

  // Where the name or the object of an operand is kept, or SIZE_MAX when memory runs out.
  size_t KeepName(CKV_ByteStringView name);
  size_t KeepObject(PDF_Owned<> object);

  std::span<const Operation> operations() const { return operations_.span(); }
  std::span<const SavedOperand> operands() const { return operands_.span(); }
  CKV_ByteStringView name(const SavedOperand& operand) const {
    return CKV_ByteStringView(names_.span().subspan(operand.value, operand.name_length));
  }
  const CPDF_Object* object(size_t index) const { return objects_[index].get(); }
  const PDF_Shared<CPDF_Image>& image(size_t index) const { return images_[index]; }
  // What an operator that reads the object may spend on it, in the page's units.
  uint32_t object_units(size_t index) const { return object_units_[index]; }

  // About what the recording holds.
  size_t held_bytes() const;

  // An inline image whose colour space is a named resource ends where those resources say, so a
  // reading with other resources may find other operators.
  void SetResourcesUsed(const CPDF_Dictionary* resources) { resources_used_ = resources; }
  bool depends_on_resources() const { return depends_on_resources_; }
  void DependOnResources() { depends_on_resources_ = true; }
  const CPDF_Dictionary* resources_used() const { return resources_used_; }

 private:
  HeapVector<Operation> operations_;
  HeapVector<SavedOperand> operands_;
  HeapVector<uint8_t> names_;
  HeapVector<PDF_Owned<>> objects_;
  HeapVector<PDF_Shared<CPDF_Image>> images_;
  HeapVector<uint32_t> object_units_;
  size_t object_bytes_ = 0;
  bool depends_on_resources_ = false;
  const CPDF_Dictionary* resources_used_ = nullptr;
};

}  // namespace pdf
