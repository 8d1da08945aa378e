// A reference to an indirect object.
#pragma once

#include <cstdint>

#include "pdf/objects/object.h"

// What the parser is told about the place from which an object is asked for.
struct PDF_ParseContext {
  // The array or dictionary that holds the reference, when known.
  const CPDF_Object* container = nullptr;
};

class CPDF_Reference final : public CPDF_Object {
 public:
  static constexpr PDF_ObjectType kType = PDF_ObjectType::kReference;

  CPDF_Reference(CPDF_IndirectObjects* holder, uint32_t target_number,
                 uint32_t target_generation = 0)
      : CPDF_Object(kType),
        holder_(holder),
        target_number_(target_number),
        target_generation_(target_generation) {}

  CPDF_IndirectObjects* holder() const { return holder_; }
  uint32_t target_number() const { return target_number_; }
  uint32_t target_generation() const { return target_generation_; }

  // The first object along the chain that is no reference. Null without a holder, for a missing
  // object, and for a chain of more than 64 references, which covers every loop.
  CPDF_Object* Resolve(const PDF_ParseContext& context = {}) const;

 private:
  CPDF_IndirectObjects* const holder_;
  const uint32_t target_number_;
  const uint32_t target_generation_;
};
