#include "pdf/objects/indirect_objects.h"

#include <algorithm>
#include <utility>

#include "pdf/parser.h"

uint32_t CPDF_IndirectObjects::highest_number() const {
  const CKV_ScopedLock lock(&mutex_);
  return highest_number_;
}

void CPDF_IndirectObjects::RecordNumbersIn(NumberSet* numbers) {
  const CKV_ScopedLock lock(&mutex_);
  recorded_numbers_ = numbers;
}

CPDF_Object* CPDF_IndirectObjects::GetIndirectObject(uint32_t number,
                                                     const PDF_ParseContext& context) {
  if (number == 0 || number == kInvalidObjectNumber) return nullptr;
  const CKV_ScopedLock lock(&mutex_);
  if (CPDF_Object* loaded = FindLoaded(number)) {
    if (loaded->object_number_ == kInvalidObjectNumber) return nullptr;
    loaded->new_ = false;
    return loaded;
  }
  PDF_Owned<> parsed = parser_ ? parser_->ParseIndirectObject(this, number, context) : nullptr;
  if (!parsed) return nullptr;
  parsed->modified_ = false;
  return Store(number, std::move(parsed));
}

uint32_t CPDF_IndirectObjects::AddIndirectObject(PDF_Owned<> object) {
  if (!object) return kInvalidObjectNumber;
  if (object->object_number_ != 0) return object->object_number_;
  const CKV_ScopedLock lock(&mutex_);
  if (highest_number_ >= kInvalidObjectNumber - 1) return kInvalidObjectNumber;
  object->modified_ = true;
  object->container_ = nullptr;
  const CPDF_Object* added = Store(highest_number_ + 1, std::move(object));
  return added ? added->object_number_ : kInvalidObjectNumber;
}

CPDF_Object* CPDF_IndirectObjects::FindLoaded(uint32_t number) const {
  const auto* slot = objects_.Find(number);
  return slot ? slot->get() : nullptr;
}

CPDF_Object* CPDF_IndirectObjects::Store(uint32_t number, PDF_Owned<> object) {
  auto* slot = objects_.FindOrInsert(number);
  if (!slot) return nullptr;
  object->object_number_ = number;
  slot->reset(object.release());
  highest_number_ = std::max(highest_number_, number);
  if (recorded_numbers_) recorded_numbers_->SetAt(number, number);
  return slot->get();
}
