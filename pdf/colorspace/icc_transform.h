// The colour spaces' side of the codec layer's ICC module.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "codec/icc/icc_interface.h"

enum class PDF_IccProfileKind : int32_t { kGray = 1, kRgb = 2, kCmyk = 3 };

// Describes a profile in memory. With `swapped`, its pixels have their channels in reverse.
void PDF_FillIccProfileSpec(CCodec_IccProfileSpec& spec, bool swapped, PDF_IccProfileKind kind,
                            std::span<const uint8_t> profile);

namespace pdf {

// Null without the codecs.
ICodec_IccModule* IccModule();

// False when there is no module, or it has no default profile of this kind.
bool DescribeDefaultProfile(PDF_IccProfileKind kind, CCodec_IccProfileSpec& spec);

// Owns one use of a transform. It is empty when the transform could not be made.
class IccTransform {
 public:
  IccTransform() = default;

  // `icc_intent` is a number of ICC.1.
  static IccTransform Between(const CCodec_IccProfileSpec& source,
                              const CCodec_IccProfileSpec& destination,
                              int32_t icc_intent = kIccPerceptual);

  // Colours come out as R, G, B, and rows as B, G, R.
  static IccTransform ToSrgb(std::span<const uint8_t> profile, int32_t components);

  explicit operator bool() const { return handle_ != nullptr; }

  void Translate(const float* in, float* out) const { module().Translate(handle_.get(), in, out); }
  void TranslateToCmyk(const float* in, float& c, float& m, float& y, float& k) const;
  void TranslateScanline(uint8_t* dest, const uint8_t* src, int32_t pixels) const {
    module().TranslateScanline(handle_.get(), dest, src, pixels);
  }

 private:
  struct Destroyer {
    void operator()(void* handle) const { module->DestroyTransform(handle); }

    ICodec_IccModule* module;
  };

  IccTransform(ICodec_IccModule* module, void* handle) : handle_(handle, Destroyer{module}) {}

  ICodec_IccModule& module() const { return *handle_.get_deleter().module; }

  std::unique_ptr<void, Destroyer> handle_;
};

}  // namespace pdf
