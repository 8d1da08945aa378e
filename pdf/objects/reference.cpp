#include "pdf/objects/reference.h"

#include "pdf/objects/indirect_objects.h"

namespace {

constexpr int kMaxChainLength = 64;

}  // namespace

CPDF_Object* CPDF_Reference::Resolve(const PDF_ParseContext& context) const {
  if (!holder_) return nullptr;
  const CPDF_Reference* link = this;
  for (int i = 0; i < kMaxChainLength; ++i) {
    CPDF_Object* object = holder_->GetIndirectObject(link->target_number_, context);
    link = PDF_Cast<CPDF_Reference>(object);
    if (!link) return object;
  }
  return nullptr;
}
