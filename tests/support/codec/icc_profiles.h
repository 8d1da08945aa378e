// Small ICC profiles, made with Little CMS.

#pragma once

#include <lcms2.h>

#include <vector>

#include "codec/icc/icc_interface.h"
#include "tests/support/codec/stream_fixtures.h"

namespace codec_test {

// Wider primaries than sRGB's, and a gamma of 1.8.
Bytes WideRgbProfile();
Bytes GrayProfile(double gamma);

// An output profile with tables in both directions, in which each channel darkens the colour.
Bytes InkProfile(cmsColorSpaceSignature space = cmsSigCmykData, bool distinct_intents = false);

// The profile with a floating-point pipeline of the given stages (which it takes) as `tag`, as
// Little CMS writes it: a multiProcessElements tag.
Bytes WithPipeline(const Bytes& profile, cmsTagSignature tag, int inputs, int outputs,
                   const std::vector<cmsStage*>& stages);

inline CCodec_IccProfileSpec ProfileSpec(const Bytes& profile, IccColorCode code,
                                         int32_t components, uint32_t format_flags = 0) {
  return {.color_code = code,
          .source = IccProfileSource::kBytes,
          .format_flags = format_flags,
          .profile_data = profile.data(),
          .profile_size = static_cast<uint32_t>(profile.size()),
          .components = components};
}

}  // namespace codec_test
