// The operands that wait for an operator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/geometry/matrix.h"
#include "core/strings/byte_string.h"
#include "pdf/objects/object.h"
#include "pdf/page/interpreter/content_recording.h"

namespace pdf {

// Keeps the newest 16. Numbers and short names, which are nearly all, take no allocation.
class OperandStack {
 public:
  static constexpr size_t kCapacity = 16;

  size_t size() const { return count_; }

  void PushInteger(int32_t value) {
    Push(Kind::kInteger, static_cast<float>(value)).integer = value;
  }
  void PushReal(float value) { Push(Kind::kReal, value); }
  void PushName(CKV_ByteStringView decoded_name);
  void PushObject(PDF_Owned<> object);  // ignores null

  // Operand 0 is the newest. One that is missing, or of another kind, is 0, empty or null.
  float GetNumber(size_t index) const { return index < count_ ? entries_[Slot(index)].number : 0; }
  CKV_ByteString GetString(size_t index) const;
  const CPDF_Object* GetObject(size_t index);

  // The six newest operands.
  CKV_Matrix GetMatrix() const {
    return {GetNumber(5), GetNumber(4), GetNumber(3), GetNumber(2), GetNumber(1), GetNumber(0)};
  }

  void ClearOperands() {
    if (holds_objects_) ReleaseObjects();
    count_ = 0;
  }

  // Adds the operands, oldest first, to the recording, which takes the objects at the indexes that
  // `object_indexes` marks (bit 0 for operand 0). The operator reads no others, which are kept as
  // their numbers. False when memory runs out.
  [[nodiscard]] bool Record(ContentRecording& recording, uint32_t object_indexes, uint8_t code);

  // Stands for the operands of a recorded operation, whose objects they borrow.
  void Replay(const ContentRecording& recording, std::span<const SavedOperand> operands);

 private:
  static constexpr size_t kMaxShortName = 32;

  enum class Kind : uint8_t { kInteger, kReal, kShortName, kObject, kBorrowed };

  struct Entry {
    Kind kind;
    Kind written;  // differs from `kind` once GetObject has made an object of a number or name
    uint8_t name_length;
    float number;
    int32_t integer;
    std::array<char, kMaxShortName> name;
    PDF_Owned<> object;           // stale, unless the kind says so
    const CPDF_Object* borrowed;  // of a recording
  };

  size_t Slot(size_t index) const { return (pushed_ - 1 - index) % kCapacity; }

  Entry& Push(Kind kind, float number) {
    Entry& entry = entries_[pushed_++ % kCapacity];
    count_ += count_ < kCapacity;
    entry.kind = entry.written = kind;
    entry.number = number;
    return entry;
  }

  static PDF_Owned<> ToObject(const Entry& entry);
  void ReleaseObjects();

  std::array<Entry, kCapacity> entries_ = {};
  size_t pushed_ = 0;
  size_t count_ = 0;
  bool holds_objects_ = false;
};

}  // namespace pdf
