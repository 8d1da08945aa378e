#include "pdf/objects/array.h"

#include <utility>

#include "pdf/objects/dictionary.h"
#include "pdf/objects/scalars.h"
#include "pdf/objects/stream.h"

CPDF_Object* CPDF_Array::GetDirectAt(size_t index) const {
  CPDF_Object* element = GetAt(index);
  return element ? element->GetDirect() : nullptr;
}

int32_t CPDF_Array::GetIntegerAt(size_t index) const {
  const CPDF_Object* element = GetAt(index);
  return element ? element->GetInteger() : 0;
}

float CPDF_Array::GetNumberAt(size_t index) const {
  const CPDF_Object* element = GetAt(index);
  return element ? element->GetNumber() : 0;
}

CKV_ByteString CPDF_Array::GetStringAt(size_t index) const {
  const CPDF_Object* element = GetAt(index);
  return element ? element->GetString() : CKV_ByteString();
}

CKV_ByteStringView CPDF_Array::GetStringViewAt(size_t index) const {
  const CPDF_Object* element = GetAt(index);
  return element ? element->GetStringView() : CKV_ByteStringView();
}

CPDF_Array* CPDF_Array::GetArrayAt(size_t index) const {
  return PDF_Cast<CPDF_Array>(GetDirectAt(index));
}

CPDF_Dictionary* CPDF_Array::GetDictAt(size_t index) const {
  CPDF_Object* element = GetDirectAt(index);
  return element ? element->GetDict() : nullptr;
}

CPDF_Stream* CPDF_Array::GetStreamAt(size_t index) const {
  return PDF_Cast<CPDF_Stream>(GetDirectAt(index));
}

CKV_Matrix CPDF_Array::GetMatrix() const {
  if (size() != 6) return {};
  return {GetNumberAt(0), GetNumberAt(1), GetNumberAt(2),
          GetNumberAt(3), GetNumberAt(4), GetNumberAt(5)};
}

CKV_FloatRect CPDF_Array::GetRect() const {
  if (size() != 4) return {};
  return {GetNumberAt(0), GetNumberAt(2), GetNumberAt(1), GetNumberAt(3)};
}

bool CPDF_Array::Add(PDF_Owned<> object, CPDF_IndirectObjects* holder) {
  PDF_Owned<> element = Adopt(std::move(object), holder);
  if (!element || !elements_.Append(std::move(element))) return false;
  SetModified();
  return true;
}

bool CPDF_Array::AddName(CKV_ByteStringView name) { return Add(PDF_NewName(name)); }

bool CPDF_Array::SetAt(size_t index, PDF_Owned<> object, CPDF_IndirectObjects* holder) {
  if (index >= size()) return false;
  if (object == elements_[index]) {
    object.release();  // It has an owner already.
    return true;
  }
  PDF_Owned<> element = Adopt(std::move(object), holder);
  if (!element) return false;
  elements_[index] = std::move(element);
  SetModified();
  return true;
}

PDF_Owned<> CPDF_Array::RemoveAt(size_t index) {
  if (index >= size()) return nullptr;
  PDF_Owned<> element = std::move(elements_[index]);
  elements_.RemoveAt(index);
  SetContainer(*element, nullptr);
  SetModified();
  return element;
}
