#include "tests/support/graphics/fake_icc.h"

#include "codec/icc/icc_interface.h"
#include "graphics/graphics_module.h"

namespace {

class FakeIccModule final : public ICodec_IccModule {
 public:
  // The handle must point to a live FakeTransform, as it is cast unchecked. Pixels lie without
  // gaps, and input and output advance by their own sizes.
  void TranslateScanline(void* handle, uint8_t* out, const uint8_t* in, int32_t pixels) override {
    const auto& transform = *static_cast<const FakeTransform*>(handle);
    for (int i = 0; i < pixels; ++i) {
      transform.ConvertPixel(in + i * transform.input_bytes, out + i * transform.output_bytes);
    }
  }

  // Bitmaps use nothing else.
  using Spec = CCodec_IccProfileSpec;
  IccColorCode GetProfileComponentsFromFile(IKV_FileRead*) override { return {}; }
  IccColorCode GetProfileComponents(const uint8_t*, uint32_t) override { return {}; }
  void* CreateTransform(const Spec&, const Spec&, const Spec*, int32_t, int32_t, int32_t,
                        int32_t) override {
    return nullptr;
  }
  void* CreateTransformToRgb(const uint8_t*, uint32_t, int32_t, uint32_t, int32_t,
                             uint32_t) override {
    return nullptr;
  }
  void* CreateTransformToCmyk(const uint8_t*, uint32_t, int32_t, uint32_t, const uint8_t*, uint32_t,
                              int32_t, uint32_t, uint32_t) override {
    return nullptr;
  }
  // Nothing to free: this module creates no transforms, and a handle is the address of an object
  // that belongs to the test.
  void DestroyTransform(void*) override {}
  void Translate(void*, const float*, float*) override {}
  bool AdaptToIlluminant(const float*, const float*, const float*, float*) override {
    return false;
  }
  bool AdaptToIlluminantArray(const float*, const float*, const float*, float*, int32_t) override {
    return false;
  }
  void* CreateXyzProfile() override { return nullptr; }
  void ConvertXyzToLab(const float*, const float*, float*) override {}
  void ConvertLabToXyz(const float*, const float*, float*) override {}
  bool SaveSrgbProfile(uint8_t*, uint32_t&) override { return false; }
  bool SaveGrayProfile(uint8_t*, uint32_t&, float) override { return false; }
  void SetProfileDirectory(const CKV_WideString&) override {}
  bool HasDefaultProfiles() override { return false; }
  void SetDefaultProfile(int32_t, const CKV_WideString&) override {}
  bool GetDefaultProfile(int32_t, const uint8_t*&, uint32_t&) override { return false; }
  bool LoadProfileFile(const CKV_WideString&, uint8_t*&, uint32_t&) override { return false; }
};

}  // namespace

void FakeTransform::ConvertPixel(const uint8_t* in, uint8_t* out) const {
  int mixed = 0;
  // The factor 7 makes the order count: bytes 1, 2, 3 mix to 66, but 3, 2, 1 to 162.
  for (int i = 0; i < input_bytes; ++i) mixed = mixed * 7 + in[i];
  // Each output byte has its own factor and offset, cut to 8 bits. From 66 come 198, 331 - 256 =
  // 75 and 464 - 256 = 208.
  for (int i = 0; i < output_bytes; ++i) out[i] = static_cast<uint8_t>(mixed * (2 * i + 3) + i);
}

ScopedFakeIccModule::ScopedFakeIccModule() : module_(std::make_unique<FakeIccModule>()) {
  icc_ = module_.get();
  KV_CreateGraphicsModule();
  // Read before the next call replaces it, since the destructor needs it.
  previous_manager_ = KV_GetGraphicsModule()->codec_module_manager();
  KV_GetGraphicsModule()->SetCodecModuleManager(this);
}

ScopedFakeIccModule::~ScopedFakeIccModule() {
  // Runs before `module_` is destroyed, so the graphics module lets go of this manager while its
  // ICC module still exists.
  KV_GetGraphicsModule()->SetCodecModuleManager(previous_manager_);
}
