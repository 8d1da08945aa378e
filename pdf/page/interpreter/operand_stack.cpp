/*
 * Holds operands in a ring of 16 entries, indexed back from the newest, so a seventeenth push
 * overwrites the oldest. Numbers and short names stay in their entries until GetObject needs an
 * object of one. Record moves marked objects out to a recording, so whatever reads them from the
 * stack must do so first. Replay pushes recorded operands again but only borrows their objects, so
 * the recording must outlive their use.
 */
#include "pdf/page/interpreter/operand_stack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <utility>

#include "pdf/objects/scalars.h"

namespace pdf {

void OperandStack::PushName(CKV_ByteStringView decoded_name) {
  // A name of 32 bytes still fits in the entry; one of 33 becomes an object.
  if (decoded_name.size() > kMaxShortName) return PushObject(PDF_NewName(decoded_name));
  Entry& entry = Push(Kind::kShortName, 0);
  entry.name_length = static_cast<uint8_t>(decoded_name.size());
  std::ranges::copy(decoded_name.AsStd(), entry.name.begin());
}

void OperandStack::PushObject(PDF_Owned<> object) {
  if (!object) return;
  // The number is read before the object is moved away, and kept in the entry so that GetNumber
  // needs no look at the kind.
  Entry& entry = Push(Kind::kObject, object->GetNumber());
  entry.object = std::move(object);
  holds_objects_ = true;
}

CKV_ByteString OperandStack::GetString(size_t index) const {
  if (index >= count_) return {};
  const Entry& entry = entries_[Slot(index)];
  if (entry.kind == Kind::kShortName) return {entry.name.data(), entry.name_length};
  if (entry.kind == Kind::kBorrowed) return entry.borrowed->GetString();
  return entry.kind == Kind::kObject ? entry.object->GetString() : CKV_ByteString();
}

const CPDF_Object* OperandStack::GetObject(size_t index) {
  if (index >= count_) return nullptr;
  Entry& entry = entries_[Slot(index)];
  if (entry.kind == Kind::kBorrowed) return entry.borrowed;
  // The new object replaces any stale one. If none could be made, the kind stays as it was and the
  // result is null. `written` is left alone, so Record still sees a number or name.
  if (entry.kind != Kind::kObject && (entry.object = ToObject(entry))) {
    entry.kind = Kind::kObject;
    holds_objects_ = true;
  }
  return entry.object.get();
}

bool OperandStack::Record(ContentRecording& recording, uint32_t object_indexes, uint8_t code) {
  using Saved = SavedOperand::Kind;
  const std::optional<std::span<SavedOperand>> room = recording.AddOperation(code, count_);
  if (!room) return false;
  const std::span<SavedOperand> saved = *room;
  // Index 0 is the newest but the recording starts with the oldest: of three operands, operand 2
  // goes to saved[0].
  for (size_t i = count_; i-- > 0;) {
    Entry& entry = entries_[Slot(i)];
    SavedOperand& operand = saved[count_ - 1 - i];
    size_t kept = 0;
    switch (entry.written) {
      case Kind::kInteger:
        operand = {.value = static_cast<uint32_t>(entry.integer), .kind = Saved::kInteger};
        continue;
      case Kind::kShortName:
        kept = recording.KeepName({entry.name.data(), entry.name_length});
        operand = {.value = static_cast<uint32_t>(kept),
                   .kind = Saved::kName,
                   .name_length = entry.name_length};
        break;
      case Kind::kObject:
        // With a mask of 0b10 only operand 1 gives up its object; an object at operand 0 falls
        // through and is saved as its number.
        if ((object_indexes >> i & 1) != 0) {
          kept = recording.KeepObject(std::move(entry.object));
          operand = {.value = static_cast<uint32_t>(kept), .kind = Saved::kObject};
          break;
        }
        [[fallthrough]];
      default:
        operand = {.value = std::bit_cast<uint32_t>(entry.number), .kind = Saved::kReal};
        continue;
    }
    // SavedOperand holds 32 bits, so the casts above would have cut a larger result.
    if (kept > UINT32_MAX) return false;
  }
  return true;
}

void OperandStack::Replay(const ContentRecording& recording,
                          std::span<const SavedOperand> operands) {
  ClearOperands();
  for (const SavedOperand& operand : operands) {
    switch (operand.kind) {
      case SavedOperand::Kind::kInteger: PushInteger(static_cast<int32_t>(operand.value)); break;
      case SavedOperand::Kind::kReal: PushReal(std::bit_cast<float>(operand.value)); break;
      case SavedOperand::Kind::kName: PushName(recording.name(operand)); break;
      case SavedOperand::Kind::kObject: {
        const CPDF_Object* object = recording.object(operand.value);
        // Does not set holds_objects_, as there is nothing to free: the recording keeps ownership.
        Push(Kind::kBorrowed, object->GetNumber()).borrowed = object;
        break;
      }
    }
  }
}

// Expects an integer, a real or a short name: whatever is not a number is read as a short name.
PDF_Owned<> OperandStack::ToObject(const Entry& entry) {
  if (entry.kind == Kind::kInteger) return PDF_New<CPDF_Number>(entry.integer);
  if (entry.kind == Kind::kReal) return PDF_New<CPDF_Number>(entry.number);
  return PDF_NewName({entry.name.data(), entry.name_length});
}

void OperandStack::ReleaseObjects() {
  // Goes through all 16 entries, not just count_, since entries reused for numbers may still own
  // stale objects.
  for (Entry& entry : entries_) entry.object.reset();
  holds_objects_ = false;
}

}  // namespace pdf
