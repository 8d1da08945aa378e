// The state of one opened image.
#pragma once

#include <cstdint>

#include "jpx/boxes.h"
#include "jpx/channels.h"
#include "jpx/codestream.h"
#include "jpx/jpx_lib.h"
#include "jpx/markers.h"
#include "jpx/memory.h"
#include "jpx/stream.h"

// Powers of two, of which at most one is not 1.
struct JpxLib_ScaleState {
  int64_t down = 1;
  int64_t up = 1;

  jpx::Area Apply(const jpx::Area& samples) const { return samples.Subsample(down).Multiply(up); }
};

namespace jpx {

// What the caller can set.
struct Options {
  JpxLib_ScaleState scale;
  bool wide_samples = false;
  bool expand_one_bit = false;
  bool big_endian = false;
  JpxLib_OutputFn output = nullptr;
  void* output_user = nullptr;
  JpxLib_PauseFn pause = nullptr;
  void* pause_user = nullptr;
};

}  // namespace jpx

struct JpxLib_Handle {
  static constexpr int32_t kTag = 67890;

  int32_t tag = kTag;
  JpxLib_Allocator* allocator = nullptr;
  JpxLib_Stream stream;
  JpxLib_ImageInfo info;
  JpxLib_Codestream codestream;
  JpxLib_MarkerList comments;
  jpx::ChannelMap channels;
  jpx::Options options;

  // All samples of a component at the current scale.
  jpx::Area ScaledArea(size_t component) const {
    return options.scale.Apply(codestream.components[component].SamplesIn(codestream.image));
  }
};

int32_t JpxLib_CheckHandle(const JpxLib_Handle* handle);

namespace jpx {

// How an entry point that may have freed memory ends: with its own failure, else the free
// callback's.
int32_t FinishCall(JpxLib_Handle& handle, int32_t result);

}  // namespace jpx
