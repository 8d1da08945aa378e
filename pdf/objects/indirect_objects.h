// The owner of a document's numbered objects, which loads each through the parser on first use.
#pragma once

#include <cstdint>
#include <memory>

#include "core/containers/ptr_map.h"
#include "core/locks/mutex.h"
#include "pdf/objects/object.h"
#include "pdf/objects/reference.h"

class CPDF_Parser;

class CPDF_IndirectObjects {
 public:
  using NumberSet = CKV_MapPtrTemplate<uint32_t, uint32_t>;

  // The parser, which may be null, must outlive the holder. Added objects are numbered from
  // `highest_number` + 1 on.
  explicit CPDF_IndirectObjects(CPDF_Parser* parser = nullptr, uint32_t highest_number = 0)
      : parser_(parser), highest_number_(highest_number) {}

  CPDF_Parser* parser() const { return parser_; }
  uint32_t highest_number() const;

  // Null for number 0, and for a missing or deleted object.
  CPDF_Object* GetIndirectObject(uint32_t number, const PDF_ParseContext& context = {});

  // Takes the object and answers its new number; one that has a number keeps it. Answers
  // kInvalidObjectNumber, and the object is gone, when it is null or memory or numbers run out.
  uint32_t AddIndirectObject(PDF_Owned<> object);

  // From now on, enters the number of each object that is loaded or added. Null ends that.
  void RecordNumbersIn(NumberSet* numbers);

 private:
  friend class CPDF_Document;

  struct Destroyer {
    void operator()(CPDF_Object* object) const { object->Destroy(); }
  };

  CPDF_Object* FindLoaded(uint32_t number) const;
  CPDF_Object* Store(uint32_t number, PDF_Owned<> object);

  CKV_MapPtrTemplate<uint32_t, std::unique_ptr<CPDF_Object, Destroyer>> objects_;
  CPDF_Parser* const parser_;
  uint32_t highest_number_;
  NumberSet* recorded_numbers_ = nullptr;
  mutable KV_Mutex mutex_;
};
