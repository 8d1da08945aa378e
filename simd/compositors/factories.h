// The factory of every compositor, by the number of its kind.

#pragma once

#include <array>
#include <memory>

#include "simd/compositors/context.h"

// Null when memory runs out. Only the wrappers read the blend type, to choose their delegate.
using KVHAL_CompositorFactory = std::unique_ptr<CKVHAL_SIMDContext> (*)(KV_BlendType blend);

template <typename Class>
std::unique_ptr<CKVHAL_SIMDContext> KVHAL_CreateCompositor(KV_BlendType blend) {
  return Class::Create(blend);
}

// Entry 7 is null.
extern const std::array<KVHAL_CompositorFactory, 62> KVHAL_g_CompositorFactories;
