#include "pdf/page/interpreter/operand_stack.h"

#include <algorithm>
#include <utility>

#include "pdf/objects/scalars.h"

namespace pdf {

void OperandStack::PushName(CKV_ByteStringView decoded_name) {
  if (decoded_name.size() > kMaxShortName) return PushObject(PDF_NewName(decoded_name));
  Entry& entry = Push(Kind::kShortName, 0);
  entry.name_length = static_cast<uint8_t>(decoded_name.size());
  std::ranges::copy(decoded_name.AsStd(), entry.name.begin());
}

void OperandStack::PushObject(PDF_Owned<> object) {
  if (!object) return;
  Entry& entry = Push(Kind::kObject, object->GetNumber());
  entry.object = std::move(object);
  holds_objects_ = true;
}

CKV_ByteString OperandStack::GetString(size_t index) const {
  if (index >= count_) return {};
  const Entry& entry = entries_[Slot(index)];
  if (entry.kind == Kind::kShortName) return {entry.name.data(), entry.name_length};
  return entry.kind == Kind::kObject ? entry.object->GetString() : CKV_ByteString();
}

CPDF_Object* OperandStack::GetObject(size_t index) {
  if (index >= count_) return nullptr;
  Entry& entry = entries_[Slot(index)];
  if (entry.kind != Kind::kObject && (entry.object = ToObject(entry))) {
    entry.kind = Kind::kObject;
    holds_objects_ = true;
  }
  return entry.object.get();
}

PDF_Owned<> OperandStack::ToObject(const Entry& entry) {
  if (entry.kind == Kind::kInteger) return PDF_New<CPDF_Number>(entry.integer);
  if (entry.kind == Kind::kReal) return PDF_New<CPDF_Number>(entry.number);
  return PDF_NewName({entry.name.data(), entry.name_length});
}

void OperandStack::ReleaseObjects() {
  for (Entry& entry : entries_) entry.object.reset();
  holds_objects_ = false;
}

}  // namespace pdf
