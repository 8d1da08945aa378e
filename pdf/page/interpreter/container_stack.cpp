/*
 * Builds arrays and dictionaries piece by piece, with the open ones on a stack. A value goes into
 * the innermost container, or to the operands when none is open; a name does likewise unless a
 * dictionary awaits a key. A container that has a place in its parent is added to it on opening
 * and filled there, so End hands over only the outermost.
 */
#include "pdf/page/interpreter/container_stack.h"

#include <tuple>
#include <utility>

namespace pdf {

bool ContainerStack::AddObject(PDF_Owned<> object) {
  if (empty()) {
    const bool present = object != nullptr;
    added_.objects += present;
    operands_.PushObject(std::move(object));
    return present;
  }
  ++added_.elements;
  if (CPDF_Array* array = innermost_array()) return array->Add(std::move(object));
  const bool wanted = object && HasKey();
  // The key is spent even when the value is null and nothing is stored, so the next name is read
  // as a key.
  expecting_key_ = true;
  return wanted && PDF_Cast<CPDF_Dictionary>(innermost())->SetAt(key_, std::move(object));
}

void ContainerStack::AddName(CKV_ByteStringView decoded_name) {
  if (empty()) {
    ++added_.names;
    return operands_.PushName(decoded_name);
  }
  if (expecting_key_ && !innermost_array()) {
    key_ = decoded_name;
    expecting_key_ = false;
  } else {
    AddObject(PDF_NewName(decoded_name));
  }
}

// No operator takes an array of arrays, so outside dictionaries an inner bracket is a slip.
void ContainerStack::BeginArray() {
  // The outermost container decides: in `[ [` the second bracket opens nothing, while in `<< /K [
  // [` it opens an inner array.
  const bool in_dictionary = !empty() && PDF_Cast<CPDF_Dictionary>(open_[0].object);
  if (open_.size() < kMaxDepth && (in_dictionary || !innermost_array()))
    Begin(PDF_New<CPDF_Array>());
}

void ContainerStack::BeginDictionary() {
  if (open_.size() == kMaxDepth) return;
  Begin(PDF_NewDictionary());
  expecting_key_ = true;
}

void ContainerStack::Begin(PDF_Owned<> object) {
  CPDF_Object* const container = object.get();
  if (!container) return;
  if (innermost_array() || (!empty() && HasKey())) {
    // Ownership passes to the parent here, while `container` keeps the address through which the
    // object is filled.
    if (!AddObject(std::exchange(object, nullptr))) return;
  } else if (!empty()) {
    // A container that comes where a key is due has no place in the dictionary. It stays open with
    // its own owner, so that its contents do not land in the parent, and End discards it.
    expecting_key_ = true;
  }
  std::ignore = open_.Append({container, std::move(object)});
}

void ContainerStack::End(PDF_ObjectType type) {
  // A closing mark that does not match the innermost container is ignored.
  if (empty() || innermost()->type() != type) return;
  if (open_.size() == 1) {
    ++added_.objects;
    operands_.PushObject(std::move(open_.back().owner));
  }
  open_.RemoveLast();
}

void ContainerStack::BeginBareDictionary() {
  Clear();
  BeginDictionary();
  if (!empty()) open_[0].bare = true;
}

PDF_Owned<CPDF_Dictionary> ContainerStack::TakeBareDictionary() {
  // The owner is moved out before Clear, so that the dictionary outlives the stack. Containers
  // still open under a key in it are already part of it.
  PDF_Owned<> dictionary = !empty() && open_[0].bare ? std::move(open_[0].owner) : nullptr;
  Clear();
  return PDF_Cast<CPDF_Dictionary>(std::move(dictionary));
}

}  // namespace pdf
