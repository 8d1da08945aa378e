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

template <typename Base, RowKind kKind>
class Compositor final : public Base {
 public:
  Compositor() : Base(kKind) {}

  static std::unique_ptr<CKVHAL_SIMDContext> Create(KV_BlendType) {
    // Not make_unique: an owner type for each of so many classes is slow to compile.
    return std::unique_ptr<CKVHAL_SIMDContext>(new Compositor);
  }
};

}  // namespace simd
