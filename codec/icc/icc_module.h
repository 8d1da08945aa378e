// The colour-management module, over Little CMS.

#pragma once

#include <array>
#include <cstdint>

#include "codec/icc/icc_cache.h"
#include "codec/icc/icc_interface.h"
#include "core/locks/mutex.h"
#include "core/memory/heap_array.h"
#include "core/strings/wide_string.h"

// Two independent parts share this class: transforms, whose sharing and locking are left to the
// cache, and the default profiles, which have their own lock. The colour conversions touch
// neither. Since the two locks are separate, a slow file read in SetDefaultProfile does not hold
// up the making of transforms.
class CCodec_IccModule final : public ICodec_IccModule {
 public:
  IccColorCode GetProfileComponentsFromFile(IKV_FileRead* file) override;
  IccColorCode GetProfileComponents(const uint8_t* profile, uint32_t size) override;

  void* CreateTransform(const CCodec_IccProfileSpec& source,
                        const CCodec_IccProfileSpec& destination,
                        const CCodec_IccProfileSpec* proof, int32_t intent, int32_t flags,
                        int32_t proofing_intent, int32_t proofing_flags) override;
  // This and the CMYK variant bypass the cache, so each call builds a new transform.
  void* CreateTransformToRgb(const uint8_t* profile, uint32_t size, int32_t components,
                             uint32_t format_bits, int32_t intent, uint32_t flags) override;
  void* CreateTransformToCmyk(const uint8_t* profile, uint32_t size, int32_t components,
                              uint32_t format_bits, const uint8_t* destination_profile,
                              uint32_t destination_size, int32_t intent, uint32_t source_flags,
                              uint32_t destination_flags) override;
  // Must be called once for each transform obtained, shared ones included, as each request for
  // those counts as a use.
  void DestroyTransform(void* transform) override;

  void Translate(void* transform, const float* in, float* out) override;
  void TranslateScanline(void* transform, uint8_t* destination, const uint8_t* source,
                         int32_t pixels) override;

  bool AdaptToIlluminant(const float* xyz, const float* source_white,
                         const float* destination_white, float* out) override;
  bool AdaptToIlluminantArray(const float* source_white, const float* destination_white,
                              const float* in, float* out, int32_t count) override;
  void ConvertXyzToLab(const float* xyz, const float* white, float* lab) override;
  void ConvertLabToXyz(const float* lab, const float* white, float* xyz) override;

  void* CreateXyzProfile() override;
  bool SaveSrgbProfile(uint8_t* buffer, uint32_t& size) override;
  bool SaveGrayProfile(uint8_t* buffer, uint32_t& size, float gamma) override;

  void SetProfileDirectory(const CKV_WideString& directory) override;
  bool HasDefaultProfiles() override;
  void SetDefaultProfile(int32_t index, const CKV_WideString& file_name) override;
  bool GetDefaultProfile(int32_t index, const uint8_t*& data, uint32_t& size) override;
  bool LoadProfileFile(const CKV_WideString& path, uint8_t*& data, uint32_t& size) override;

 private:
  // Valid indices run from 0 to 2, matching kIccDefaultRgb, kIccDefaultCmyk and kIccDefaultGray.
  static constexpr int32_t kDefaultProfileCount = 3;

  icc::TransformCache cache_;

  // Guards the directory and the profile bytes below; take it before touching either.
  KV_Mutex defaults_mutex_;
  CKV_WideString profile_directory_;
  // Indexed by the default profile constants. An empty array means that the profile is not loaded.
  std::array<HeapArray<uint8_t>, kDefaultProfileCount> default_profiles_;
};
