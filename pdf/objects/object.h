// The base of the PDF object model (ISO 32000-1, 7.3).
//
// A direct object belongs to the array, dictionary or stream that holds it. An indirect object has
// a number, belongs to the document's CPDF_IndirectObjects, and is reached through references.
// Objects are not locked: one thread at a time changes a tree. Constness is shallow, so a const
// container hands out its children as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "core/memory/memory.h"
#include "core/strings/byte_string.h"

class CPDF_Array;
class CPDF_Dictionary;
class CPDF_IndirectObjects;
class CPDF_Object;
class CPDF_Stream;

namespace pdf {
class Cloner;
}

enum class PDF_ObjectType : uint8_t {
  kBoolean = 1,
  kNumber,
  kString,
  kName,
  kArray,
  kDictionary,
  kStream,
  kNull,
  kReference,
};

// The number of an object that was deleted, or could not be added.
inline constexpr uint32_t kInvalidObjectNumber = 0xFFFFFFFF;

struct PDF_ObjectReleaser {
  void operator()(CPDF_Object* object) const;
};

// Owns a direct object. Given an indirect one it only borrows, since that stays with its holder.
template <typename T = CPDF_Object>
using PDF_Owned = std::unique_ptr<T, PDF_ObjectReleaser>;

// Null when memory runs out.
template <typename T, typename... Arguments>
PDF_Owned<T> PDF_New(Arguments&&... arguments) {
  return PDF_Owned<T>(new T(std::forward<Arguments>(arguments)...));
}

class CPDF_Object : public CKV_Object {
 public:
  CPDF_Object(const CPDF_Object&) = delete;
  CPDF_Object& operator=(const CPDF_Object&) = delete;

  PDF_ObjectType type() const { return type_; }
  uint32_t object_number() const { return object_number_; }  // 0 for a direct object
  uint32_t generation() const { return generation_; }
  CPDF_Object* container() const { return container_; }
  bool IsModified() const { return modified_; }

  // True until the holder hands the object out from its cache.
  bool IsNew() const { return new_; }

  // Marks the outermost container.
  void SetModified();

  // Hides an indirect object: its holder keeps it, but answers null for its number.
  void MarkDeleted() {
    if (object_number_ != 0) object_number_ = kInvalidObjectNumber;
  }

  // The object itself; for a reference, what it resolves to, which may be null.
  const CPDF_Object* GetDirect() const;
  CPDF_Object* GetDirect() { return const_cast<CPDF_Object*>(std::as_const(*this).GetDirect()); }

  // The following look through references, and answer null, empty or 0 for the wrong kind.

  // A dictionary, or the dictionary of a stream.
  const CPDF_Dictionary* GetDict() const;
  CPDF_Dictionary* GetDict() {
    return const_cast<CPDF_Dictionary*>(std::as_const(*this).GetDict());
  }

  // The bytes of a string or name, or the text of a boolean or number.
  CKV_ByteString GetString() const;

  // The bytes of a string or name, valid as long as that object.
  CKV_ByteStringView GetStringView() const;

  // A boolean counts as 0 or 1.
  int32_t GetInteger() const;
  float GetNumber() const;

  // A deep, direct copy; a stream's copy holds the raw, decrypted data in memory. Following
  // replaces the first reference to each object by a copy of it. Null when memory runs out, when a
  // stream cannot be read, or when this is a followed reference to nothing.
  PDF_Owned<> Clone(bool follow_references = false) const;

  // Destroys a direct object, and leaves an indirect one to its holder.
  void Release();
  void Destroy();

 protected:
  explicit CPDF_Object(PDF_ObjectType type, uint32_t generation = 0)
      : type_(type), generation_(generation) {}
  ~CPDF_Object() = default;

  // What a container stores for `object`: the object itself, or a reference into `holder` when it
  // is indirect. Null when there is no object or no memory.
  PDF_Owned<> Adopt(PDF_Owned<> object, CPDF_IndirectObjects* holder);

  static void SetContainer(CPDF_Object& child, CPDF_Object* container) {
    child.container_ = container;
  }

 private:
  friend class CPDF_IndirectObjects;

  const CPDF_Object* FollowReference() const;

  const PDF_ObjectType type_;
  bool modified_ = false;
  bool new_ = true;
  uint32_t object_number_ = 0;
  const uint32_t generation_;
  CPDF_Object* container_ = nullptr;
};

inline void PDF_ObjectReleaser::operator()(CPDF_Object* object) const { object->Release(); }

// The object as the kind T, or null when it is null or of another kind. Follows no reference.
//   if (const auto* array = PDF_Cast<CPDF_Array>(dict.GetElementValue("Filter"))) ...
template <typename T>
T* PDF_Cast(CPDF_Object* object) {
  return object && object->type() == T::kType ? static_cast<T*>(object) : nullptr;
}

template <typename T>
const T* PDF_Cast(const CPDF_Object* object) {
  return object && object->type() == T::kType ? static_cast<const T*>(object) : nullptr;
}

template <typename T>
PDF_Owned<T> PDF_Cast(PDF_Owned<> object) {
  return PDF_Owned<T>(PDF_Cast<T>(object.get()) ? static_cast<T*>(object.release()) : nullptr);
}
