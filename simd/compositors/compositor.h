// A compositor is a family, which has the kernel, and a kind of row.
//
// The classes are declared in simd::classes, where these parts need no prefix. That namespace holds
// nothing else, and is open to the global one.

#pragma once

#include <memory>

#include "simd/compositors/context_base.h"

namespace simd {

template <Kernel* kKernel>
class Family : public CKVHAL_SIMDContext_Base {
 public:
  bool Run() final { return RunKernel(kKernel); }

 protected:
  using CKVHAL_SIMDContext_Base::CKVHAL_SIMDContext_Base;
};

template <typename Family, RowKind kKind>
class Compositor final : public Family {
 public:
  Compositor() : Family(kKind) {}

  static std::unique_ptr<CKVHAL_SIMDContext> Create(KV_BlendType) {
    return std::make_unique<Compositor>();
  }
};

}  // namespace simd
