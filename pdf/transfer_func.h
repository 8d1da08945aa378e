// The transfer functions of a graphics state (ISO 32000-1, 10.5), as tables of 8-bit samples.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "pdf/objects/object.h"

class CPDF_Document;

class CPDF_TransferFunc : public CKV_LockObject, public CKV_Object {
 public:
  static constexpr size_t kChannelCount = 4;
  using Table = std::array<uint8_t, 256>;
  using Tables = std::array<Table, kChannelCount>;

  // From one function for all channels, or an array with a function or Identity for each. Null for
  // anything else, the lone name Identity included.
  static std::unique_ptr<CPDF_TransferFunc> Load(CPDF_Document* document,
                                                 const CPDF_Object* object);

  CPDF_TransferFunc(CPDF_Document* document, const Tables& tables);

  CPDF_Document* document() const { return document_; }

  // In the order of the array.
  const Tables& tables() const { return tables_; }
  bool IsIdentity() const { return identity_; }

 private:
  CPDF_Document* const document_;
  const Tables tables_;
  const bool identity_;
};
