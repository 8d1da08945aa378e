// A compositor that passes everything to a delegate chosen by the blend type.

#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "simd/compositors/context.h"

namespace simd {

// Forwards every operation that a kind with delegates can have.
class Forwarder : public CKVHAL_SIMDContext {
 public:
  // `delegate` is not null.
  explicit Forwarder(std::unique_ptr<CKVHAL_SIMDContext> delegate)
      : m_pDelegate(std::move(delegate)) {}

  // The delegate's answer is returned as it is, so a failed Init of the delegate is a failed Init
  // of the wrapper.
  bool Init(KV_BlendType blend, int32_t width, int32_t src_bytes, int32_t dest_bytes,
            void* transform) final {
    return m_pDelegate->Init(blend, width, src_bytes, dest_bytes, transform);
  }
  // Releases the delegate without destroying it. The object itself lives as long as the wrapper.
  bool Release() final { return m_pDelegate->Release(); }

  // Only the set-ups overridden from here to SetupRow reach the delegate. SetupPaletteRow, for
  // one, is not among them, so a kind that uses it can't be wrapped without adding a forward.
  bool SetupArgbRow(const uint8_t* src, uint8_t* dest, const uint8_t* clip, uint8_t* dest_alpha,
                    const uint8_t* src_alpha) final {
    return m_pDelegate->SetupArgbRow(src, dest, clip, dest_alpha, src_alpha);
  }
  bool SetupArgbToRgbRow(const uint8_t* src, uint8_t* dest, const uint8_t* clip,
                         const uint8_t* src_alpha) final {
    return m_pDelegate->SetupArgbToRgbRow(src, dest, clip, src_alpha);
  }
  bool SetupRgbToArgbRow(const uint8_t* src, uint8_t* dest, const uint8_t* clip,
                         uint8_t* dest_alpha) final {
    return m_pDelegate->SetupRgbToArgbRow(src, dest, clip, dest_alpha);
  }
  bool SetupRowWithClip(const uint8_t* src, uint8_t* dest, const uint8_t* clip) final {
    return m_pDelegate->SetupRowWithClip(src, dest, clip);
  }
  bool SetupRow(const uint8_t* src, uint8_t* dest) final {
    return m_pDelegate->SetupRow(src, dest);
  }

  // Output and Run go to the same object as the set-up did, so whatever a row leaves behind
  // between these calls stays in the delegate.
  bool OutputRowWithAlpha(uint8_t* dest, uint8_t* dest_alpha) final {
    return m_pDelegate->OutputRowWithAlpha(dest, dest_alpha);
  }
  bool OutputRow(uint8_t* dest) final { return m_pDelegate->OutputRow(dest); }
  bool Run() final { return m_pDelegate->Run(); }

 private:
  const std::unique_ptr<CKVHAL_SIMDContext> m_pDelegate;
};

// The choice is made once, so Init must be given the same blend type.
template <typename Separate, typename NoneSeparate>
class Wrapper final : public Forwarder {
 public:
  using Forwarder::Forwarder;

  // Answers null when the chosen class has no compositor to offer for `blend`.
  static std::unique_ptr<CKVHAL_SIMDContext> Create(KV_BlendType blend) {
    auto delegate =
        KV_IsSeparableBlend(blend) ? Separate::Create(blend) : NoneSeparate::Create(blend);
    // Forwarder calls through the pointer without a test, so a null must be stopped before a
    // wrapper is built around it.
    if (!delegate) return nullptr;
    return std::unique_ptr<CKVHAL_SIMDContext>(new Wrapper(std::move(delegate)));
  }
};

}  // namespace simd
