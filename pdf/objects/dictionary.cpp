#include "pdf/objects/dictionary.h"

#include <utility>

#include "pdf/objects/array.h"
#include "pdf/objects/scalars.h"
#include "pdf/objects/stream.h"

CPDF_Object* CPDF_Dictionary::GetElement(CKV_ByteStringView key) const {
  const PDF_Owned<>* value = entries_.Find(key);
  return value ? value->get() : nullptr;
}

CPDF_Object* CPDF_Dictionary::GetElementValue(CKV_ByteStringView key) const {
  CPDF_Object* value = GetElement(key);
  return value ? value->GetDirect() : nullptr;
}

int32_t CPDF_Dictionary::GetInteger(CKV_ByteStringView key, int32_t default_value) const {
  const CPDF_Object* value = GetElement(key);
  return value ? value->GetInteger() : default_value;
}

float CPDF_Dictionary::GetNumber(CKV_ByteStringView key) const {
  const CPDF_Object* value = GetElement(key);
  return value ? value->GetNumber() : 0;
}

bool CPDF_Dictionary::GetBoolean(CKV_ByteStringView key, bool default_value) const {
  const auto* flag = PDF_Cast<CPDF_Boolean>(GetElementValue(key));
  return flag ? flag->value() : default_value;
}

CKV_ByteString CPDF_Dictionary::GetString(CKV_ByteStringView key) const {
  const CPDF_Object* value = GetElement(key);
  return value ? value->GetString() : CKV_ByteString();
}

CKV_ByteStringView CPDF_Dictionary::GetStringView(CKV_ByteStringView key) const {
  const CPDF_Object* value = GetElement(key);
  return value ? value->GetStringView() : CKV_ByteStringView();
}

CPDF_Array* CPDF_Dictionary::GetArray(CKV_ByteStringView key) const {
  return PDF_Cast<CPDF_Array>(GetElementValue(key));
}

CPDF_Dictionary* CPDF_Dictionary::GetDict(CKV_ByteStringView key) const {
  CPDF_Object* value = GetElementValue(key);
  return value ? value->GetDict() : nullptr;
}

CPDF_Stream* CPDF_Dictionary::GetStream(CKV_ByteStringView key) const {
  return PDF_Cast<CPDF_Stream>(GetElementValue(key));
}

CKV_Matrix CPDF_Dictionary::GetMatrix(CKV_ByteStringView key) const {
  const CPDF_Array* array = GetArray(key);
  return array ? array->GetMatrix() : CKV_Matrix();
}

CKV_FloatRect CPDF_Dictionary::GetRect(CKV_ByteStringView key) const {
  const CPDF_Array* array = GetArray(key);
  return array ? array->GetRect() : CKV_FloatRect();
}

CPDF_Object* CPDF_Dictionary::GetNextElement(KV_Position& position, CKV_ByteString& key) const {
  if (!position) return nullptr;
  const auto& entry = entries_.GetNextEntry(position);
  key = entry.key;
  return entry.value.get();
}

bool CPDF_Dictionary::SetAt(CKV_ByteStringView key, PDF_Owned<> object,
                            CPDF_IndirectObjects* holder) {
  if (object.get() == GetElement(key)) {
    object.release();  // It has an owner already.
    return true;
  }
  if (object) {
    PDF_Owned<> value = Adopt(std::move(object), holder);
    if (!value || !entries_.SetAt(key, std::move(value))) return false;
  } else {
    entries_.RemoveKey(key);
  }
  SetModified();
  return true;
}

bool CPDF_Dictionary::SetAtName(CKV_ByteStringView key, CKV_ByteStringView name) {
  PDF_Owned<> value = PDF_NewName(name);
  return value && SetAt(key, std::move(value));
}

PDF_Owned<> CPDF_Dictionary::RemoveAt(CKV_ByteStringView key) {
  PDF_Owned<>* stored = entries_.Find(key);
  if (!stored) return nullptr;
  PDF_Owned<> value = std::move(*stored);
  entries_.RemoveKey(key);
  SetContainer(*value, nullptr);
  SetModified();
  return value;
}

bool CPDF_Dictionary::ReplaceKey(CKV_ByteStringView old_key, CKV_ByteStringView new_key) {
  PDF_Owned<>* source = entries_.Find(old_key);
  if (!source) return false;
  PDF_Owned<>* target = entries_.FindOrInsert(new_key);
  if (!target) return false;
  if (target == source) return true;
  // The displaced value dies with the old key, which may be a view of it.
  std::swap(*source, *target);
  entries_.RemoveKey(old_key);
  SetModified();
  return true;
}
