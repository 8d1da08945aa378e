// The marked-content sequences that enclose a page object (ISO 32000-1, 14.6).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/strings/byte_string.h"
#include "pdf/objects/object.h"
#include "pdf/page/count_ref.h"
#include "pdf/page/shared_list.h"

class CPDF_ContentMarkEntry : public CKV_Object {
 public:
  enum class Kind : int32_t { kNone, kDictionary, kArray, kOwnedDictionary, kOwnedArray };

  const CKV_ByteString& tag() const { return tag_; }
  const CPDF_Object* parameter() const { return parameter_; }
  Kind kind() const;

 private:
  friend class CPDF_ContentMarkList;

  CKV_ByteString tag_;
  const CPDF_Object* parameter_ = nullptr;
  PDF_Owned<> own_parameter_;
};

// Outermost first. A copy shares the entries, and a mark added to a copy costs the same however
// deep the nesting already is.
class CPDF_ContentMarkList : public CKV_Object {
 public:
  size_t size() const { return entries_.size(); }
  // Costs the logarithm of the distance from the innermost mark.
  const CKV_CountRef<CPDF_ContentMarkEntry>& operator[](size_t index) const {
    return entries_[index];
  }
  // Whether another list holds the innermost mark too.
  bool IsLastMarkShared() const { return entries_.IsBackShared(); }

  // Only an array or a dictionary is kept as the parameter: a copy with `owned`, else the object
  // itself, which must outlive the entry. False when memory runs out.
  bool AddMark(const CKV_ByteString& tag, const CPDF_Object* parameter, bool owned);
  // An entry of another list, which the two then share. False when memory runs out.
  bool AddEntry(CKV_CountRef<CPDF_ContentMarkEntry> entry) {
    return entries_.Append(std::move(entry));
  }

  // The first two do nothing without such an entry.
  void DeleteLastMark() { RemoveAt(size() - 1); }
  void RemoveAt(size_t index);
  void RemoveAll() { entries_.Clear(); }

 private:
  CPDF_SharedList<CKV_CountRef<CPDF_ContentMarkEntry>> entries_;
};

using CPDF_ContentMarksRef = CKV_CountRef<CPDF_ContentMarkList>;
