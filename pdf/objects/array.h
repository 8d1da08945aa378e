// The PDF array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "core/memory/heap_vector.h"
#include "pdf/objects/object.h"

// An index out of range (a negative one converts to such) reads as null, 0 or empty, and changes
// nothing. A change that fails answers false and leaves the array as it was.
class CPDF_Array final : public CPDF_Object {
 public:
  static constexpr PDF_ObjectType kType = PDF_ObjectType::kArray;

  CPDF_Array() : CPDF_Object(kType) {}

  size_t size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }

  // The element as it is stored. The other getters look through references.
  CPDF_Object* GetAt(size_t index) const {
    return index < size() ? elements_[index].get() : nullptr;
  }
  CPDF_Object* GetDirectAt(size_t index) const;
  int32_t GetIntegerAt(size_t index) const;
  float GetNumberAt(size_t index) const;
  CKV_ByteString GetStringAt(size_t index) const;
  CKV_ByteStringView GetStringViewAt(size_t index) const;
  CPDF_Array* GetArrayAt(size_t index) const;
  CPDF_Dictionary* GetDictAt(size_t index) const;  // also that of a stream
  CPDF_Stream* GetStreamAt(size_t index) const;

  // The identity unless there are exactly six elements.
  CKV_Matrix GetMatrix() const;

  // [left bottom right top], not normalised. All zero unless there are exactly four elements.
  CKV_FloatRect GetRect() const;

  // An indirect object is stored as a reference into `holder`. A null one is refused, so the
  // result of PDF_New needs no test of its own.
  bool Add(PDF_Owned<> object, CPDF_IndirectObjects* holder = nullptr);
  bool AddName(CKV_ByteStringView name);
  bool SetAt(size_t index, PDF_Owned<> object, CPDF_IndirectObjects* holder = nullptr);

  // Answers the element, now free-standing. Dropping the result releases it.
  PDF_Owned<> RemoveAt(size_t index);

 private:
  friend class pdf::Cloner;

  HeapVector<PDF_Owned<>> elements_;
};
