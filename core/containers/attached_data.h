// Values that others attach to an owner, each with the way to release it.
#pragma once

#include "core/containers/typed_array.h"
#include "core/memory/memory.h"

// An attached value that is released by deleting it.
class IKV_AttachedObject : public CKV_Object {
 public:
  virtual ~IKV_AttachedObject() = default;
};

struct KV_AttachedData {
  void Release() const {
    if (!data) return;
    if (is_object) {
      delete static_cast<IKV_AttachedObject*>(data);
    } else if (release) {
      release(data);
    }
  }

  void* key;
  void* data;
  void (*release)(void* data);
  bool is_object;  // `data` is an IKV_AttachedObject.
};

// Releases its records, in order, when it dies. It has no operation that adds one.
class CKV_AttachedDataList {
 public:
  CKV_AttachedDataList() = default;
  CKV_AttachedDataList(const CKV_AttachedDataList&) = delete;
  CKV_AttachedDataList& operator=(const CKV_AttachedDataList&) = delete;
  ~CKV_AttachedDataList() {
    for (const KV_AttachedData& record : records_) record.Release();
  }

 protected:
  CKV_TypedArray<KV_AttachedData> records_;
};
