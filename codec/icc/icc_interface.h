// Colour management with ICC profiles, as the other layers see it. This header needs only core.

#pragma once

#include <cstdint>

#include "core/memory/memory.h"

class CKV_WideString;
class IKV_FileRead;

// The colour space of a profile.
enum class IccColorCode : uint32_t {
  kUnknown = 0,
  kXyz = 1,
  kLab = 2,
  kLuv = 3,
  kYCbCr = 4,
  kYxy = 5,
  kHsv = 6,
  kHls = 7,
  kGray = 8,
  kRgb = 9,
  kCmyk = 10,
  kCmy = 11,
};

enum class IccProfileSource : int32_t { kNone = 0, kBytes = 1, kBuiltIn = 2 };

// The rendering intents of ICC.1.
inline constexpr int32_t kIccPerceptual = 0;
inline constexpr int32_t kIccRelativeColorimetric = 1;
inline constexpr int32_t kIccSaturation = 2;
inline constexpr int32_t kIccAbsoluteColorimetric = 3;

// Indices of the default profiles.
inline constexpr int32_t kIccDefaultRgb = 0;
inline constexpr int32_t kIccDefaultCmyk = 1;
inline constexpr int32_t kIccDefaultGray = 2;

// A pixel-format flag: BGR in place of RGB, KYMC in place of CMYK.
inline constexpr uint32_t kIccSwapChannels = 0x400;
// The format bits of pixels with one byte a sample.
inline constexpr uint32_t kIccByteSamples = 1;
// A proofing flag.
inline constexpr int32_t kIccSoftProofing = 0x4000;

// Names one profile of a transform. The built-in ones are XYZ, sRGB and gray with a gamma.
struct CCodec_IccProfileSpec {
  IccColorCode color_code = IccColorCode::kUnknown;
  IccProfileSource source = IccProfileSource::kNone;
  uint32_t format_flags = 0;
  const uint8_t* profile_data = nullptr;
  uint32_t profile_size = 0;
  double gamma = 0;
  // The channel count that the caller expects of the profile.
  int32_t components = 0;
};

// Transforms are opaque handles, given back through DestroyTransform. Profile bytes need not
// outlive the call that takes them. Threads may share the module, but must leave the default
// profiles alone while another uses their bytes.
class ICodec_IccModule : public CKV_Object {
 public:
  virtual ~ICodec_IccModule() = default;

  virtual IccColorCode GetProfileComponentsFromFile(IKV_FileRead* file) = 0;
  virtual IccColorCode GetProfileComponents(const uint8_t* profile, uint32_t size) = 0;

  // Equal requests share one use-counted transform. `proof` may be null.
  virtual void* CreateTransform(const CCodec_IccProfileSpec& source,
                                const CCodec_IccProfileSpec& destination,
                                const CCodec_IccProfileSpec* proof = nullptr,
                                int32_t intent = kIccPerceptual, int32_t flags = 0,
                                int32_t proofing_intent = kIccAbsoluteColorimetric,
                                int32_t proofing_flags = kIccSoftProofing) = 0;
  // To sRGB, written as 8-bit B, G, R.
  virtual void* CreateTransformToRgb(const uint8_t* profile, uint32_t size, int32_t components,
                                     uint32_t format_bits = kIccByteSamples,
                                     int32_t intent = kIccPerceptual, uint32_t flags = 0) = 0;
  virtual void* CreateTransformToCmyk(const uint8_t* profile, uint32_t size, int32_t components,
                                      uint32_t format_bits, const uint8_t* destination_profile,
                                      uint32_t destination_size, int32_t intent,
                                      uint32_t source_flags, uint32_t destination_flags) = 0;
  virtual void DestroyTransform(void* transform) = 0;

  // Converts one colour with components from 0 to 1. Three output channels come in the reverse of
  // their order in a row, so a transform that writes B, G, R gives R, G, B.
  virtual void Translate(void* transform, const float* in, float* out) = 0;
  virtual void TranslateScanline(void* transform, uint8_t* destination, const uint8_t* source,
                                 int32_t pixels) = 0;

  // Bradford adaptation of XYZ triples, in place if wanted. False when a pointer is null.
  virtual bool AdaptToIlluminant(const float* xyz, const float* source_white,
                                 const float* destination_white, float* out) = 0;
  virtual bool AdaptToIlluminantArray(const float* source_white, const float* destination_white,
                                      const float* in, float* out, int32_t count) = 0;

  // A Little CMS profile handle, which the caller closes.
  virtual void* CreateXyzProfile() = 0;
  // A null `white` is D50.
  virtual void ConvertXyzToLab(const float* xyz, const float* white, float* lab) = 0;

  // `size` is the room in `buffer`, and receives the profile's size; a null buffer only asks.
  virtual bool SaveSrgbProfile(uint8_t* buffer, uint32_t& size) = 0;
  virtual bool SaveGrayProfile(uint8_t* buffer, uint32_t& size, float gamma) = 0;

  virtual void SetProfileDirectory(const CKV_WideString& directory) = 0;
  // True when all three are loaded.
  virtual bool HasDefaultProfiles() = 0;
  virtual void SetDefaultProfile(int32_t index, const CKV_WideString& file_name) = 0;
  // Lends the bytes until that profile is set again.
  virtual bool GetDefaultProfile(int32_t index, const uint8_t*& data, uint32_t& size) = 0;
  // The caller frees `data` with KV_Free.
  virtual bool LoadProfileFile(const CKV_WideString& path, uint8_t*& data, uint32_t& size) = 0;

  // A null `white` is D50.
  virtual void ConvertLabToXyz(const float* lab, const float* white, float* xyz) = 0;
};
