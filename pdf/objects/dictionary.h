// The PDF dictionary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/containers/byte_string_map.h"
#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "pdf/objects/object.h"

// An absent key reads as null, 0, empty or the given default. A change that fails answers false and
// leaves the dictionary as it was.
class CPDF_Dictionary final : public CPDF_Object {
 public:
  static constexpr PDF_ObjectType kType = PDF_ObjectType::kDictionary;

  CPDF_Dictionary() : CPDF_Object(kType) {}

  size_t size() const { return entries_.GetCount(); }
  bool KeyExist(CKV_ByteStringView key) const { return entries_.Find(key) != nullptr; }

  // The value as it is stored. The other getters look through references.
  CPDF_Object* GetElement(CKV_ByteStringView key) const;
  CPDF_Object* GetElementValue(CKV_ByteStringView key) const;

  // The default stands for an absent key only: a value of the wrong kind is 0.
  int32_t GetInteger(CKV_ByteStringView key, int32_t default_value = 0) const;
  float GetNumber(CKV_ByteStringView key) const;
  bool GetBoolean(CKV_ByteStringView key, bool default_value = false) const;
  CKV_ByteString GetString(CKV_ByteStringView key) const;
  CKV_ByteStringView GetStringView(CKV_ByteStringView key) const;
  CPDF_Array* GetArray(CKV_ByteStringView key) const;
  CPDF_Dictionary* GetDict(CKV_ByteStringView key) const;  // also that of a stream
  CPDF_Stream* GetStream(CKV_ByteStringView key) const;
  CKV_Matrix GetMatrix(CKV_ByteStringView key) const;
  CKV_FloatRect GetRect(CKV_ByteStringView key) const;

  // Both walk the keys and the stored values in no particular order. Values may be replaced on the
  // way, but no key may be added or removed.
  //   for (const auto& [key, value] : dictionary) ...
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  KV_Position GetStartPosition() const { return entries_.GetStartPosition(); }
  CPDF_Object* GetNextElement(KV_Position& position, CKV_ByteString& key) const;

  // An indirect object is stored as a reference into `holder`. A null one removes the key.
  bool SetAt(CKV_ByteStringView key, PDF_Owned<> object, CPDF_IndirectObjects* holder = nullptr);
  bool SetAtName(CKV_ByteStringView key, CKV_ByteStringView name);

  // Answers the value, now free-standing. Dropping the result releases it.
  PDF_Owned<> RemoveAt(CKV_ByteStringView key);

  // Moves a value to another key, in place of whatever that held. False without the old key.
  bool ReplaceKey(CKV_ByteStringView old_key, CKV_ByteStringView new_key);

 private:
  friend class pdf::Cloner;

  CKV_MapByteStringTemplate<PDF_Owned<>> entries_;
};

// Null when memory runs out.
inline PDF_Owned<CPDF_Dictionary> PDF_NewDictionary() { return PDF_New<CPDF_Dictionary>(); }
