// The marked-content sequences that enclose a page object (ISO 32000-1, 14.6).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/heap_vector.h"
#include "core/strings/byte_string.h"
#include "pdf/objects/object.h"
#include "pdf/page/count_ref.h"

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

// Outermost first. A copy shares the entries.
class CPDF_ContentMarkList : public CKV_Object {
 public:
  CPDF_ContentMarkList() = default;
  CPDF_ContentMarkList(const CPDF_ContentMarkList& other);
  bool IsWholeCopyOf(const CPDF_ContentMarkList& other) const { return size() == other.size(); }

  size_t size() const { return entries_.size(); }
  const CKV_CountRef<CPDF_ContentMarkEntry>& operator[](size_t index) const {
    return entries_[index];
  }

  // Only an array or a dictionary is kept as the parameter: a copy with `owned`, else the object
  // itself, which must outlive the entry. False when memory runs out.
  bool AddMark(const CKV_ByteString& tag, const CPDF_Object* parameter, bool owned);

  // The first two do nothing without such an entry.
  void DeleteLastMark() { RemoveAt(size() - 1); }
  void RemoveAt(size_t index);
  void RemoveAll() { entries_.Clear(); }

 private:
  HeapVector<CKV_CountRef<CPDF_ContentMarkEntry>> entries_;
};

using CPDF_ContentMarksRef = CKV_CountRef<CPDF_ContentMarkList>;
