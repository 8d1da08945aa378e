// The arrays and dictionaries of a content that have been opened and not closed yet.
#pragma once

#include <cstddef>
#include <utility>

#include "core/memory/heap_vector.h"
#include "pdf/objects/objects.h"
#include "pdf/page/interpreter/operand_stack.h"

namespace pdf {

// What is finished outside every container becomes an operand. Brackets that do not match, and
// values without a key, are dropped.
class ContainerStack {
 public:
  static constexpr size_t kMaxDepth = 512;

  explicit ContainerStack(OperandStack& operands) : operands_(operands) {}

  bool empty() const { return open_.empty(); }

  // Null unless the innermost container is an array.
  CPDF_Array* innermost_array() const { return PDF_Cast<CPDF_Array>(innermost()); }

  // Whether the object, which may be null, found a place.
  bool AddObject(PDF_Owned<> object);
  void AddName(CKV_ByteStringView decoded_name);

  void BeginArray();
  void BeginDictionary();
  void End(PDF_ObjectType type);

  // The entries of an inline image stand without brackets. The first drops all containers and opens
  // a dictionary for them; the second drops all again, and answers it unless the text closed it.
  void BeginBareDictionary();
  PDF_Owned<CPDF_Dictionary> TakeBareDictionary();

  void Clear() { open_.Clear(); }

  // What was read since the last call: the objects put into containers, each held until its
  // operator runs, however many come before one; and the operands, which a ring holds, names apart
  // from the objects (a string, an array or a dictionary), so that each is paid for though no
  // operator takes it.
  struct Added {
    size_t elements = 0;
    size_t objects = 0;
    size_t names = 0;
  };
  Added TakeAdded() { return std::exchange(added_, {}); }

 private:
  struct Container {
    CPDF_Object* object;
    PDF_Owned<> owner;  // null when the enclosing container owns the object
    bool bare = false;
  };

  CPDF_Object* innermost() const { return empty() ? nullptr : open_.back().object; }
  bool HasKey() const { return !expecting_key_ && !key_.IsEmpty(); }
  void Begin(PDF_Owned<> object);

  OperandStack& operands_;
  HeapVector<Container> open_;
  CKV_ByteString key_;
  bool expecting_key_ = false;
  Added added_;
};

}  // namespace pdf
