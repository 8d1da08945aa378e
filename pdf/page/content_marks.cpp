/*
 * Builds the list of marks around a page object: each mark becomes a counted entry, whose
 * parameter is either borrowed or a clone that the entry owns.
 */
#include "pdf/page/content_marks.h"

#include <utility>

#include "pdf/objects/objects.h"

CPDF_ContentMarkEntry::Kind CPDF_ContentMarkEntry::kind() const {
  if (!parameter_) return Kind::kNone;
  if (PDF_Cast<CPDF_Array>(parameter_)) return own_parameter_ ? Kind::kOwnedArray : Kind::kArray;
  return own_parameter_ ? Kind::kOwnedDictionary : Kind::kDictionary;
}

bool CPDF_ContentMarkList::AddMark(const CKV_ByteString& tag, const CPDF_Object* parameter,
                                   bool owned) {
  CKV_CountRef<CPDF_ContentMarkEntry> reference;
  CPDF_ContentMarkEntry* entry = reference.New();
  if (!entry) return false;
  entry->tag_ = tag;
  if (PDF_Cast<CPDF_Array>(parameter) || PDF_Cast<CPDF_Dictionary>(parameter)) {
    // parameter_ is what readers see and own_parameter_ only keeps the clone alive, so a failed
    // clone leaves parameter_ null and the entry never joins the list.
    if (owned) entry->own_parameter_ = parameter->Clone();
    entry->parameter_ = owned ? entry->own_parameter_.get() : parameter;
    if (!entry->parameter_) return false;
  }
  return entries_.Append(std::move(reference));
}

void CPDF_ContentMarkList::RemoveAt(size_t index) {
  // On an empty list DeleteLastMark passes 0 - 1, which wraps to the largest size_t and fails this
  // test.
  if (index < size()) entries_.RemoveAt(index);
}
