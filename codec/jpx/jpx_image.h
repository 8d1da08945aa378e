// An opened JPEG 2000 image, and what follows from its headers for the pixels that it gives.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "codec/icc/icc_module.h"
#include "core/streams/stream.h"
#include "jpx/jpx_lib.h"

namespace codec {

// The last result code and message of a decode context.
struct JpxReport {
  void Write(const char* message, const char* tail = "");
  // Writes `what` with the code behind it, and answers false.
  bool Fail(int32_t result, const char* what = "Internal library error");

  int32_t last_result = kJpxOk;
  std::array<char, 1024> text = {};
};

struct JpxSampleType {
  int bits = 0;
  bool is_signed = false;

  size_t size() const { return bits <= 8 ? 1 : bits <= 16 ? 2 : 4; }
  bool operator==(const JpxSampleType&) const = default;
};

}  // namespace codec

struct CCodec_JpxImage {
  CCodec_JpxImage() = default;
  CCodec_JpxImage(const CCodec_JpxImage&) = delete;
  CCodec_JpxImage& operator=(const CCodec_JpxImage&) = delete;
  ~CCodec_JpxImage();

  // For properties that cannot fail: those of the image, and of a component that exists.
  uint32_t Property(JpxLib_PropertyId id, uint32_t component = 0) const;
  codec::JpxSampleType TypeOfComponent(uint32_t component) const;

  size_t BytesPerPixel() const { return output_layout ? output_components : components; }

  KV_StreamPtr<IKV_FileRead> reader;
  JpxLib_Handle* handle = nullptr;
  bool raw_components = false;
  bool output_layout = false;
  int32_t down_scale = 1;

  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t components = 0;
  uint32_t output_components = 0;
  // The leading channels that agree in size and sample type; only these are decoded.
  std::span<const JpxLib_Channel> channels;
  codec::JpxSampleType sample_type;
  const JpxLib_Palette* palette = nullptr;
  JpxLib_ColorSpace space = JpxLib_ColorSpace::kNone;  // for a profile, the space that it describes

  std::unique_ptr<CCodec_IccModule> icc_module;
  void* icc_transform = nullptr;  // to sRGB
};

// The steps from data to an image that can be decoded, in their order.
bool Codec_JpxOpenImage(CCodec_JpxImage& image, const uint8_t* data, uint32_t size,
                        codec::JpxReport& report);
void Codec_JpxChooseDownScale(CCodec_JpxImage& image, int32_t target_width, int32_t target_height);
bool Codec_JpxSetupHeader(CCodec_JpxImage& image, codec::JpxReport& report);
