#include "pdf/objects/object.h"

#include "pdf/objects/objects.h"

void CPDF_Object::SetModified() {
  CPDF_Object* outermost = this;
  while (outermost->container_) outermost = outermost->container_;
  outermost->modified_ = true;
}

const CPDF_Object* CPDF_Object::GetDirect() const {
  const auto* reference = PDF_Cast<CPDF_Reference>(this);
  return reference ? reference->Resolve({.container = container_}) : this;
}

const CPDF_Object* CPDF_Object::FollowReference() const {
  const auto* reference = PDF_Cast<CPDF_Reference>(this);
  return reference ? reference->Resolve() : this;
}

const CPDF_Dictionary* CPDF_Object::GetDict() const {
  const CPDF_Object* direct = FollowReference();
  if (const auto* stream = PDF_Cast<CPDF_Stream>(direct)) return stream->GetDict();
  return PDF_Cast<CPDF_Dictionary>(direct);
}

CKV_ByteString CPDF_Object::GetString() const {
  const CPDF_Object* direct = FollowReference();
  if (const auto* name = PDF_Cast<CPDF_Name>(direct)) return name->value();
  if (const auto* string = PDF_Cast<CPDF_String>(direct)) return string->value();
  if (const auto* number = PDF_Cast<CPDF_Number>(direct)) return number->GetString();
  if (const auto* flag = PDF_Cast<CPDF_Boolean>(direct)) return flag->value() ? "true" : "false";
  return {};
}

CKV_ByteStringView CPDF_Object::GetStringView() const {
  const CPDF_Object* direct = FollowReference();
  if (const auto* name = PDF_Cast<CPDF_Name>(direct)) return name->value();
  if (const auto* string = PDF_Cast<CPDF_String>(direct)) return string->value();
  return {};
}

int32_t CPDF_Object::GetInteger() const {
  const CPDF_Object* direct = FollowReference();
  if (const auto* number = PDF_Cast<CPDF_Number>(direct)) return number->GetInteger();
  const auto* flag = PDF_Cast<CPDF_Boolean>(direct);
  return flag && flag->value() ? 1 : 0;
}

float CPDF_Object::GetNumber() const {
  const auto* number = PDF_Cast<CPDF_Number>(FollowReference());
  return number ? number->GetNumber() : 0;
}

void CPDF_Object::Release() {
  if (object_number_ == 0) Destroy();
}

void CPDF_Object::Destroy() {
  switch (type_) {
    case PDF_ObjectType::kBoolean: return delete static_cast<CPDF_Boolean*>(this);
    case PDF_ObjectType::kNumber: return delete static_cast<CPDF_Number*>(this);
    case PDF_ObjectType::kString: return delete static_cast<CPDF_String*>(this);
    case PDF_ObjectType::kName: return delete static_cast<CPDF_Name*>(this);
    case PDF_ObjectType::kArray: return delete static_cast<CPDF_Array*>(this);
    case PDF_ObjectType::kDictionary: return delete static_cast<CPDF_Dictionary*>(this);
    case PDF_ObjectType::kStream: return delete static_cast<CPDF_Stream*>(this);
    case PDF_ObjectType::kNull: return delete static_cast<CPDF_Null*>(this);
    case PDF_ObjectType::kReference: return delete static_cast<CPDF_Reference*>(this);
  }
}

PDF_Owned<> CPDF_Object::Adopt(PDF_Owned<> object, CPDF_IndirectObjects* holder) {
  if (object && object->object_number_ != 0)
    object = PDF_New<CPDF_Reference>(holder, object->object_number_);
  if (object) object->container_ = this;
  return object;
}
