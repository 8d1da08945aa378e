// Colour transforms with results that a test can work out, for the layers below the codecs.

#pragma once

#include <cstdint>
#include <memory>

#include "codec/module_manager.h"

// Its address is the transform's handle. Every input byte affects every output byte, each in its
// own way, so bytes in the wrong order show.
struct FakeTransform {
  void ConvertPixel(const uint8_t* in, uint8_t* out) const;

  int input_bytes;
  int output_bytes;
};

// Gives the graphics module, while it lives, an ICC module that translates with FakeTransforms.
class ScopedFakeIccModule : private CCodec_ModuleManager {
 public:
  ScopedFakeIccModule();
  ~ScopedFakeIccModule() override;

 private:
  std::unique_ptr<ICodec_IccModule> module_;
  CCodec_ModuleManager* previous_manager_;
};
